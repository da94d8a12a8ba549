#pragma once
// A main window started in a private program folder, with scripted dialogs
// and fake foreign windows, plus helpers to write documents.

#include "fakedialogs.h"
#include "fakewindows.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "ui/form1.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace qm::test
{

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline void writeGbk(const QString &path, const QString &text)
{
    writeBytes(path, codepage::encode(text));
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FormFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(docs.isValid());
        setProgramFolderOverride(programDir.path());
    }
    void TearDown() override
    {
        if (form) {
            form->SaveCommand = nullptr;
            dialogs.messageAnswers.clear();
            form.reset();
        }
        setProgramFolderOverride(QString());
    }
    // Builds the window and runs its start-up with the given command line.
    Form1 &start(const QString &commandLine = {})
    {
        form = std::make_unique<Form1>(dialogs, windows);
        form->Load(commandLine);
        return *form;
    }
    // Closes the window the way the user does; true when it closed.
    bool quit()
    {
        form->close();
        return !form->isVisible();
    }
    QString doc(const QString &name) const { return docs.filePath(name); }
    QString programFile(const QString &name) const { return programDir.filePath(name); }

    QTemporaryDir programDir;
    QTemporaryDir docs;
    FakeDialogs dialogs;
    FakeForeignWindows windows;
    std::unique_ptr<Form1> form;
};

} // namespace qm::test
