// Times the result list's commands on a large list: Remove from list of every other name, a
// Shift+click selecting half the list and Remove from list of that block, Ctrl+A, Remove from
// list of every name, and Delete with All of real files. The list of names is filled directly,
// as a search merges its found files, before each timed run; the files to delete are found by
// a search of the window's start directory.
//
//   QT_QPA_PLATFORM=offscreen list_commands [--runs N] [--names N] [--files N]
//
// Prints one line per measurement: mean and fastest of N runs in milliseconds.

#include "search/ResultListModel.h"
#include "search/TfrmRummageW.h"
#include "settings/IniFile.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every question answered with All where it is offered, else Yes.
class AnswerAll final : public MessageBoxes {
public:
    MessageButton ask(QWidget*, MessageKind, const QString&, const std::vector<MessageButton>& buttons) override
    {
        ++asked;
        return std::find(buttons.begin(), buttons.end(), MessageButton::All) != buttons.end()
            ? MessageButton::All
            : buttons.front();
    }
    bool showMessageWithCheckBox(QWidget*, const QString&, const QString&) override { return false; }
    int asked = 0;
};

struct Figures {
    double mean = 0;
    double fastest = 0;
};

Figures measure(int runs, const std::function<void()>& prepare, const std::function<void()>& act)
{
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        act();
        QCoreApplication::processEvents(); // the repaint belongs to what the user waits for
        if (run > 0)
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    double total = 0;
    for (double time : times)
        total += time;
    return {total / double(times.size()), *std::min_element(times.begin(), times.end())};
}

void print(const char* what, const Figures& figures, int runs)
{
    std::printf("%s: mean %.1f ms, fastest %.1f ms over %d runs\n", what, figures.mean, figures.fastest, runs);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    int runs = 5;
    int names = 100000;
    int files = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--names") == 0)
            names = std::max(2, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--files") == 0)
            files = std::max(1, std::atoi(argv[i + 1]));
    }

    QTemporaryDir settings;
    IniFile ini(settings.filePath(QStringLiteral("rummagew.INI")).toStdString());
    ini.writeBool("Options", "RemoveConfirm", false);
    // The files to delete lie in the folder the window shows, as after a search of it: the
    // window watches that folder while its files go.
    QTemporaryDir tree;
    const std::string root = tree.path().toStdString();
    ini.writeString("StartLocation", "Directory", root);
    AnswerAll boxes;
    TfrmRummageW window(ini.fileName(), boxes);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not shown\n");
    auto* list = window.findChild<QListView*>(QStringLiteral("ListBox1"));
    auto* results = dynamic_cast<ResultListModel*>(list->model());
    auto* remove = window.findChild<QPushButton*>(QStringLiteral("btnRemove"));
    auto* deleteFile = window.findChild<QPushButton*>(QStringLiteral("btnDeleteFile"));

    const auto fill = [&](const std::string& directory, int count) {
        results->clear();
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/file%06d.txt", i);
            results->addFound(directory + name);
        }
        results->mergePending();
        window.UpdateListControls(true);
    };
    // The worst case for a selection: every selected name a range of its own.
    const auto selectEveryOther = [&] {
        QItemSelection every;
        for (int row = 0; row < results->count(); row += 2)
            every.select(results->index(row), results->index(row));
        list->selectionModel()->select(every, QItemSelectionModel::ClearAndSelect);
        list->selectionModel()->setCurrentIndex(results->index(results->count() / 2), QItemSelectionModel::NoUpdate);
    };
    const auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        list->scrollTo(results->index(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(results->index(row)).center());
    };
    const std::string namesDirectory = "/home/user/projects/a/rather/long/directory/of/sources";

    print(("Remove from list, " + std::to_string(names / 2) + " of " + std::to_string(names) + " names selected, every other one").c_str(),
        measure(
            runs, [&] { fill(namesDirectory, names); selectEveryOther(); }, [&] { remove->click(); }),
        runs);
    print(("Shift+click selecting " + std::to_string(names / 2) + " of " + std::to_string(names) + " names").c_str(),
        measure(
            runs, [&] { fill(namesDirectory, names); clickRow(names / 4, Qt::NoModifier); },
            [&] { clickRow(names / 4 + names / 2 - 1, Qt::ShiftModifier); }),
        runs);
    print(("Remove from list, " + std::to_string(names / 2) + " of " + std::to_string(names) + " names selected in one block").c_str(),
        measure(
            runs, [&] { fill(namesDirectory, names); clickRow(names / 4, Qt::NoModifier);
                clickRow(names / 4 + names / 2 - 1, Qt::ShiftModifier); },
            [&] { remove->click(); }),
        runs);
    print(("Ctrl+A on " + std::to_string(names) + " names").c_str(),
        measure(
            runs, [&] { fill(namesDirectory, names); list->setFocus(); },
            [&] { QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier); }),
        runs);
    print(("Remove from list, all " + std::to_string(names) + " names selected").c_str(),
        measure(
            runs, [&] { fill(namesDirectory, names); list->selectAll(); }, [&] { remove->click(); }),
        runs);

    const auto makeFiles = [&] {
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/file%06d.txt", i);
            std::ofstream(root + name) << "needle\n";
        }
        // Found by a search, since Delete deletes only below the start directory of the search
        // that listed a file.
        window.findChild<QComboBox*>(QStringLiteral("cmbText"))->setEditText(QStringLiteral("needle"));
        window.findChild<QPushButton*>(QStringLiteral("btnStartSearch"))->click();
        list->selectAll();
    };
    print(("Delete with All, " + std::to_string(files) + " files").c_str(),
        measure(runs, makeFiles, [&] { deleteFile->click(); }), runs);
    return 0;
}
