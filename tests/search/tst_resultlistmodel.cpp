#include "base/ResultOrder.h"
#include "search/ResultListModel.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

class ResultListModelTest : public QObject {
    Q_OBJECT

private slots:
    void pathsSortedInSlicesAndMergedInStepsComeOutInResultOrder();
};

// Found paths arrive in any order; some are sorted in between reports, some merged, some both,
// as a search's reports do with them.
void ResultListModelTest::pathsSortedInSlicesAndMergedInStepsComeOutInResultOrder()
{
    std::mt19937 random(7);
    std::vector<std::string> paths;
    for (int i = 0; i < 500; ++i)
        paths.push_back("/t/" + std::string(1, "aBcD"[random() % 4]) + "/f" + std::to_string(random() % 1000) + ".txt");
    ResultListModel model;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        model.addFound(paths[i]);
        if (i % 7 == 0)
            model.sortPending();
        if (i % 120 == 0)
            model.mergePending();
    }
    model.sortPending();
    QVERIFY(model.mergePending());
    QVERIFY(!model.mergePending());

    std::sort(paths.begin(), paths.end(), resultPrecedes);
    QCOMPARE(model.paths(), paths);
    QCOMPARE(model.rowCount(), 500);
}

QTEST_GUILESS_MAIN(ResultListModelTest)
#include "tst_resultlistmodel.moc"
