#pragma once

#include "model/list_refresh.h"
#include "support/temp_tree.h"

#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

// The refreshes of a list, for the refresh's own test and for the window's command. A
// layout has one letter per record: E an existing folder, M a missing one; the records are
// the folders r0, r1, ... of a temporary tree.
struct RefreshCase
{
    const char* name;
    std::string layout;
    bool bAutomatic; // "Yes" to the first question: missing folders go without asking
    std::vector<CListRefresh::Answer> answers; // to the question about each missing folder
    QStringList asked;
    std::vector<int> percents; // the meter's per cent shown with each question
    QStringList remaining;
    // The index each removal reports, in the list as it stood before its batch.
    std::vector<int> removedRows;
    int nSteps;
    const char* report;
};

// Names the case instead of dumping its bytes into a test's name.
inline void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

// Makes the existing folders of the layout in the tree; the paths of all its records.
inline QStringList LayoutPaths(const CTempTree& tree, const std::string& layout)
{
    QStringList paths;
    for (size_t i = 0; i < layout.size(); ++i) {
        const std::string name = "r" + std::to_string(i);
        if (layout[i] == 'E')
            tree.Add({name + "/"});
        paths << QString::fromStdString(tree.Path(name));
    }
    return paths;
}

inline const std::vector<RefreshCase>& RefreshCases()
{
    constexpr auto Y = CListRefresh::ansYes, A = CListRefresh::ansYesToAll, N = CListRefresh::ansNo,
                   C = CListRefresh::ansCancel;
    static const std::vector<RefreshCase> cases = {
        {"AllExist", "EEE", false, {}, {}, {}, {"r0", "r1", "r2"}, {}, 3,
         "Operation is completed. 0 item(s) there was is deleted."},
        {"AutomaticThreeOfTen", "EMEEMEEEEM", true, {}, {}, {}, {"r0", "r2", "r3", "r5", "r6", "r7", "r8"}, {1, 3, 7},
         10, "Operation is completed. 3 item(s) there was is deleted.\nNote: 3 folder(s) is not exist."},
        {"NoForEach", "EMEM", false, {N, N}, {"r1", "r3"}, {0, 50}, {"r0", "r1", "r2", "r3"}, {}, 4,
         "Operation is completed. 0 item(s) there was is deleted.\nNote: 2 folder(s) is not exist."},
        {"YesToAllAtFirst", "MEMM", false, {A}, {"r0"}, {0}, {"r1"}, {0, 1, 1}, 4,
         "Operation is completed. 3 item(s) there was is deleted.\nNote: 3 folder(s) is not exist."},
        // The record after two removed neighbours is still examined.
        {"TwoConsecutiveYes", "EMMME", false, {Y, Y, N}, {"r1", "r2", "r3"}, {0, 20, 40}, {"r0", "r3", "r4"}, {1, 1},
         5, "Operation is completed. 2 item(s) there was is deleted.\nNote: 3 folder(s) is not exist."},
        {"MissingLast", "EM", false, {Y}, {"r1"}, {0}, {"r0"}, {1}, 2,
         "Operation is completed. 1 item(s) there was is deleted.\nNote: 1 folder(s) is not exist."},
        {"CancelAtSecond", "MEMEM", false, {Y, C}, {"r0", "r2"}, {0, 20}, {"r1", "r2", "r3", "r4"}, {0}, 3,
         "Operation is cancelled by user. 1 item(s) there was is deleted.\nNote: 2 folder(s) is not exist."},
        {"EmptyList", "", false, {}, {}, {}, {}, {}, 0, "Operation is completed. 0 item(s) there was is deleted."},
    };
    return cases;
}
