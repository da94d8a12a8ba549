#pragma once
// The settings file: read and applied at start-up (or the first run's
// values), collected and written at shutdown.

#include "gui/options/optionsapply.h"

#include <QObject>

namespace qm
{

class OptionsController final : public QObject
{
    Q_OBJECT
public:
    OptionsController(const OptionTargets &targets, QObject *parent);

    // Applies Options.ini; without one, the first run's values. False when
    // there was no file.
    bool load();

public slots:
    // Shutdown, once the history was written or not: Openpath names the
    // open book only when the history on disk lists it, so a history that
    // could not be written leaves Openpath and its caret as the file has them.
    void saveAtShutdown(bool historyWritten);
    // The history is gone: no book to open at the next start.
    void forgetOpenPath();

private:
    OptionTargets t;
};

} // namespace qm
