#pragma once

#include "match/SearchType.h"
#include "scan/ShownPlace.h"
#include "settings/IniFile.h"
#include "text/TextEncoding.h"
#include "viewer/FindOptions.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class EncodingStatus;
class FindDialog;
class QActionGroup;
class MessageBoxes;
class TextFileEditor;
class ViewerDialogs;
namespace Ui {
class TfrmFileViewer;
}

// The one viewer and editor window of the program: created hidden at start-up, shown when a
// listed file is opened, hidden again when closed, destroyed at the end of the run.
class TfrmFileViewer : public QMainWindow {
    Q_OBJECT

public:
    TfrmFileViewer(std::string iniFileName, MessageBoxes& messageBoxes, ViewerDialogs& dialogs,
        QWidget* parent = nullptr);
    ~TfrmFileViewer() override;

    // True when the caller may drop or replace the text: it was unchanged, saved, or the user
    // declined to save it. False when the user cancelled or the save failed.
    bool QuerySaveChanges();
    // Opens a file of the result list on the first occurrence of the search text by the
    // search's rule (its type, or the first match of a regular expression), and shows the
    // window. False when the user cancelled or the file could not be read. The find dialog's
    // text is the search text all the same.
    bool openListedFile(const std::string& path, const QString& searchText, bool ignoreCase,
        SearchType searchType = SearchType::AnyOccurrence);
    // The same with a hit's place selected instead: length bytes from column of line, as the
    // hits give them (see TextPlace).
    bool openListedFileAt(const std::string& path, const QString& searchText, bool ignoreCase, int line, int column,
        int length);

    TextFileEditor& editor() const;

signals:
    // After the text was written to path by Save or Save As.
    void fileSaved(const std::string& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    bool FormCloseQuery();
    void OvcTextFileEditor1ShowStatus();
    void FileSaveClick();
    void SaveAs1Click();
    void Close1Click();
    void Font1Click();
    void Find1Click();
    void GoToLine1Click();
    void FindAgain1Click();
    void Replace1Click();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void DoFind(const QString& text, FindOptions options);
    void DoReplace();
    void UpdateEditMenu();
    void ReopenWithEncoding(TextEncoding encoding);

    bool openAndSelect(const std::string& path, const QString& searchText, bool ignoreCase,
        const std::function<std::optional<ShownPlace>()>& place);
    void connectMenu();
    // File, Reopen With Encoding, after the designed items.
    void addEncodingMenu();
    void showEncoding();
    void showCantFind(const QString& text);
    // Saves the text to `path`, asking first where a save would write a character as another
    // or overwrite another program's changes. False when the text is still not saved.
    bool saveTo(const std::string& path);
    void placeDialog(FindDialog& dialog);
    // Runs one handler's work; an error it raises is shown in the error box. False after an error.
    template <typename Work> bool guarded(Work&& work);

    std::unique_ptr<Ui::TfrmFileViewer> ui;
    MessageBoxes& boxes;
    ViewerDialogs& dialogs;
    IniFile ini;
    std::string captionPath; // the file the caption names, which Save writes
    std::string lastSaveAsName;
    FindDialog* FindDialog1 = nullptr;
    FindDialog* ReplaceDialog1 = nullptr;
    EncodingStatus* encodingStatus = nullptr;
    QActionGroup* encodingChoices = nullptr; // each action's data is its TextEncoding
};
