#pragma once
// The state every part of the reader shares, alive for the whole run.
// Flags are plain bools here; their written forms live with the settings.

#include "core/document.h"
#include "core/version.h"
#include "core/windowhandle.h"

#include <QString>

namespace qm
{

struct ReaderState {
    QString currentFile;      // path of the current document (kept even when missing)
    qint64 recordedCaret = 0; // caret last recorded for the current document
    bool readWhole = false;   // true: whole-file read; false: line by line
    QString appTitle;
    bool nextPageOpensNextFile = false;
    bool arrowsOpenFiles = false;
    qint16 restMinutes = 0;
    QString iconFile;
    bool customIcon = false;
    bool alwaysOnTop = false;
    QString openPath;
    QString resumePath;
    QString savePath;
    QString folderPath;
    qint32 feedChunkSize = 0; // characters the stealth feed shows per step
    WindowHandle targetWindow = 0;
    QString targetTitle;
    // The document on screen. currentFile may name another path: one that
    // was asked for but does not exist.
    Document document;
};

inline const QString kAppTitle = QStringLiteral("Quillmere V" QM_VERSION "     制作：Kestrin");

} // namespace qm
