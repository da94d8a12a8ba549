#pragma once
// The side bar's file list (`fileList`): the files of one folder that match a
// pattern, in name order, with extended selection (Shift and Ctrl with the
// mouse). A QListWidget, so each row is reachable through accessibility.

#include <QList>
#include <QListWidget>
#include <QString>

namespace qm
{

// Name order of the side bar's lists: text order without regard to case
// (each UTF-16 code unit case-folded and compared by value), and exact code
// units where two names differ only in case. Numbers are not read as
// numbers: "10.txt" stands before "2.txt". Chinese names stand in Unicode
// order; the order does not depend on the user's locale.
bool fileNameLess(const QString &a, const QString &b);

class FileList : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath)
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern)
public:
    explicit FileList(QWidget *parent = nullptr);

    // The folder shown, absolute and clean ("/" for the root, no trailing "/"
    // otherwise). Setting another folder re-reads the list with nothing
    // selected; setting the same folder is a refresh(). A folder that is
    // missing or unreadable shows an empty list.
    QString path() const { return m_path; }
    void setPath(const QString &folder);

    // Name patterns, several separated by ";" ("*.txt;*.rtf"); "*.txt" by
    // default. Matching ignores case, so NOVEL.TXT shows with "*.txt".
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);

    // Re-reads the folder; names still present keep their selection and the
    // current row.
    void refresh();

    // The file name of a row ("" outside the list) and its full path (folder,
    // one "/", name; no doubled "/" at the root).
    QString fileName(int row) const;
    QString filePath(int row) const;

    bool isRowSelected(int row) const;
    void setSelected(int row, bool selected);
    // isRowSelected rows in list order.
    QList<int> selectedRows() const;

signals:
    // The user changed the selection or the current row with the mouse or
    // the keyboard (not emitted for changes made by code or by a re-read).
    void fileChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload(bool keepSelection);

    QString m_path;
    QString m_pattern = QStringLiteral("*.txt");
};

} // namespace qm
