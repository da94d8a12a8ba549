#pragma once
// The state every part of the reader shares, alive for the whole run.
// Flags are plain bools here; their written forms live with the settings.

#include "core/codepage.h"
#include "core/windowhandle.h"

#include <QString>

namespace qm
{

struct Module1 {
    QString CurFile;          // path of the current document (kept even when missing)
    qint32 CurSelStart = 0;   // caret last recorded for the current document
    bool TextChanged = false; // the shown text changed since load/save/clear
    bool OpenBinary = false;  // true: whole-file read; false: line by line
    QString AppTitle;
    bool SmartNext = false;
    bool ArrowNext = false;
    qint16 RestMinutes = 0;
    QString IconFile;
    bool IconFlag = false;
    bool TopShow = false;
    QString OpenPath;
    QString ResumePath;
    QString SavePath;
    QString DirPath;
    qint32 ChunkSize = 0;
    WindowHandle TargetWnd = 0;
    QString TargetTitle;
    // How the current document was encoded on disk, so what is written from
    // it keeps that encoding.
    codepage::Encoding CurEncoding = codepage::Encoding::Ansi;
    // A document was opened in this run, so the top history entry and the
    // caret speak of it (until then they belong to the last run).
    bool DocumentShown = false;
};

inline const QString kAppTitle = QStringLiteral("Quillmere V1.8     制作：Kestrin");

} // namespace qm
