#include "gui/options/optionscontroller.h"

#include "core/numbers.h"
#include "core/options.h"
#include "core/profilefile.h"
#include "platform/paths.h"

#include <utility>

namespace qm
{

OptionsController::OptionsController(const OptionTargets &targets, QObject *parent)
    : QObject(parent), t(targets)
{
    setObjectName(QStringLiteral("options"));
}

bool OptionsController::load()
{
    if (!pathExists(optionsFilePath())) {
        applyDefaults(t);
        return false;
    }
    loadOptions(t, optionsFilePath());
    ReaderState &state = *t.state;
    if (state.restMinutes < 0)
        state.restMinutes = 0;
    if (!pathExists(trimBlanks(state.iconFile)))
        state.iconFile.clear();
    return true;
}

void OptionsController::saveAtShutdown(bool historyWritten)
{
    if (historyWritten) {
        saveOptions(t, optionsFilePath());
        return;
    }
    ReaderState &state = *t.state;
    const QString open = std::exchange(state.currentFile, QString());
    saveOptions(t, optionsFilePath());
    state.currentFile = open;
}

void OptionsController::forgetOpenPath()
{
    writeIniKey(optionsFilePath(), kOptionsSection.toString(),
                optionKeyInfo(OptionKey::OpenPath).name.toString(), QString());
}

} // namespace qm
