/*
 * Drives the print dialog in a test, from made-up search results to the PDF directory it prints
 * into. A test fills results, calls open(), works the controls by name, and then reads the PDF or
 * the settings file. finish() ends the dialog early, so that the settings can be checked or a
 * second dialog opened over the same file.
 */
#pragma once

#include "print/PrintTarget.h"
#include "print/TfrmPrintDialog.h"
#include "settings/IniFile.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

// pdftotext lays the blanks between words out as it measures them: pages are compared with
// their runs of blanks made one.
inline const QString FooterText = QStringLiteral("Rummage For Windows Version 3.0 Written by the Rummage developers");

// simplified() also turns line breaks into single blanks, so a footer that is wrapped over lines
// still matches.
inline bool holdsFooter(const QString& page)
{
    return page.simplified().contains(FooterText);
}

// One dialog over a settings file and a PDF directory of its own, its boxes answered by a
// script, as the main window's Print command makes it.
struct PrintSession {
    QTemporaryDir directory;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<PrintTarget> target;
    std::vector<std::string> results;
    // Becomes null by itself when the dialog is destroyed, so the destructor may delete it again
    // after finish().
    QPointer<TfrmPrintDialog> dialog;

    PrintSession()
    {
        QDir(directory.path()).mkdir(QStringLiteral("pdf"));
        target = std::make_unique<PrintTarget>(directory.filePath(QStringLiteral("pdf")));
    }
    // The dialog goes before the members do, while the target and the boxes handed to it still
    // exist.
    ~PrintSession() { delete dialog.data(); }

    // Initialised from directory, which must therefore stay declared above it.
    std::string settingsPath = directory.filePath(QStringLiteral("rummagew.INI")).toStdString();

    std::string iniPath() const { return settingsPath; }
    IniFile ini() const { return IniFile(iniPath()); }

    // results must be filled before this call, as both the total and the file lists are taken from
    // it here. Call finish() before opening again: the pointer is simply overwritten and does not
    // delete the former dialog.
    TfrmPrintDialog* open(std::vector<int> selected = {}, bool showHints = true)
    {
        PrintDialogSource source;
        source.IniFileName = iniPath();
        source.ShowHints = showHints;
        source.Search.IgnoreCase = false;
        source.Search.SearchType = "Whole word";
        source.Search.SearchText = "needle";
        source.Search.StartDirectory = directory.path().toStdString();
        source.Search.SearchSubdirs = true;
        source.Search.TotalDirs = std::to_string(3);
        source.Search.TotalFiles = "40";
        source.Search.TotalFound = std::to_string(results.size());
        dialog = new TfrmPrintDialog(source, *target, boxes);
        dialog->LoadFileLists(results, std::move(selected));
        dialog->TakeMainFont(QFont(QStringLiteral("Arial")));
        dialog->show();
        return dialog;
    }
    // Closes and destroys the dialog, which writes its settings.
    void finish() { delete dialog.data(); }

    // Needs an open dialog. A wrong name ends the whole test program through qFatal, so callers
    // need not check for null.
    template <typename T> T* control(const char* name) const
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void choose(int item) const
    {
        // The temporary byte array lives until the end of the full expression, so the name stays
        // valid during the lookup.
        control<QRadioButton>(QStringLiteral("RBtnInfoToPrintItem%1").arg(item).toLatin1().constData())->click();
    }
    void print() const { control<QPushButton>("btnOK")->click(); }
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        writeTestFile(directory.path(), name, content);
        return directory.filePath(name);
    }
};

// Gives -1 when none of the three buttons is checked.
inline int checkedItem(const PrintSession& session)
{
    for (int index = 0; index < 3; ++index) {
        const auto name = QStringLiteral("RBtnInfoToPrintItem%1").arg(index).toLatin1();
        if (session.control<QRadioButton>(name.constData())->isChecked())
            return index;
    }
    return -1;
}

inline std::vector<std::string> madeUpPaths(int count)
{
    std::vector<std::string> list;
    // The number is padded to five digits, so 7 gives "/data/files/name00007.txt" and the names
    // sort in counting order.
    for (int i = 0; i < count; ++i)
        list.push_back(QStringLiteral("/data/files/name%1.txt").arg(i, 5, 10, QLatin1Char('0')).toStdString());
    return list;
}
