#pragma once
// The "格式(&O)" menu: size steps, bold, text and back colour, and the font
// dialog. Each acts on both reading views and carries what stealth reading
// shows on to the floating bar and the stealth panel's number fields, so
// that the feed looks like the main view. What the plain view ends up with
// is what Options.ini keeps (collected at shutdown by the options).

#include <QObject>

#include <functional>

class QAction;
class QLineEdit;
class QWidget;

namespace qm
{

class Dialogs;
class FloatingBar;
class ReadingView;

struct AppearanceLinks {
    Dialogs *dialogs = nullptr;
    QWidget *owner = nullptr; // the main window, owner of the dialogs
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QAction *boldAction = nullptr; // checkable: its mark is the bold state
    FloatingBar *floatingBar = nullptr;
    QLineEdit *chunkSizeField = nullptr;
    QLineEdit *intervalField = nullptr;
    // The character count shown again for the view that shows the document.
    std::function<void()> showCharCount;
};

class AppearanceCommands final : public QObject
{
    Q_OBJECT
public:
    AppearanceCommands(const AppearanceLinks &links, QObject *parent);

public slots:
    void sizeUp();   // "字体增大"
    void sizeDown(); // "字体减小"
    // "粗体", after the click has moved the check mark: bold follows it.
    void boldMarkChanged();
    void chooseTextColour(); // "字体色..."
    void chooseBackColour(); // "背景色..."
    void chooseFont();       // "字体(&F)..."

private:
    void stepSize(double step);

    AppearanceLinks l;
};

} // namespace qm
