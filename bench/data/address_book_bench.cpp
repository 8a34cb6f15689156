// SPDX-License-Identifier: GPL-2.0-or-later
// The address book over a data file of 100,000 members (TESSARY_BENCH_MEMBERS overrides) in
// three groups of 50 %, 40 % and 10 %: switching groups, checking all of the largest group
// (and unchecking it again), searching all groups, copying the checked members of the
// smallest group (10,000) to another group and moving them back. Goal: under 1 s each.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <functional>

#include "data/AddressBook.h"
#include "data/UDM.h"
#include "support/DataSupport.h"

namespace {

// Runs run, then prints the label, the elapsed milliseconds and the note run returned. With goal
// false, the "(over 1 s)" marker is never shown.
void Time(const char* what, const std::function<QString()>& run, bool goal = true) {
  QElapsedTimer t;
  t.start();
  const QString note = run();
  // nsecsElapsed divided by 1e6 gives milliseconds with a fraction.
  const double ms = t.nsecsElapsed() / 1e6;
  std::printf("%-44s %9.1f ms  %s%s\n", what, ms, !goal || ms < 1000 ? "" : "(over 1 s) ", qPrintable(note));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The variable overrides the member count. If it is set but not a number,
  // qEnvironmentVariableIntValue yields 0.
  const int members = qEnvironmentVariableIsSet("TESSARY_BENCH_MEMBERS")
                          ? qEnvironmentVariableIntValue("TESSARY_BENCH_MEMBERS")
                          : 100000;
  QTemporaryDir dir;
  mc::test::UseDataFolder(dir.path());
  mc::TfmDM dm;
  mc::TmcFieldList fields;
  mc::test::AddSampleFields(fields);
  const QString path = dir.filePath(QStringLiteral("book.mdb"));
  // The book file is created with the sample fields. If that fails, the error is printed and the
  // program exits with 1.
  if (!dm.CreateDataFile(path, fields)) {
    std::fprintf(stderr, "%s\n", qPrintable(dm.LastError()));
    return 1;
  }
  int groups[3];
  // The third group takes the remainder, so the sizes always sum to members. With 100,000 members:
  // 50,000, 40,000 and 10,000. With 7 members: 3, 2 and 2.
  const int sizes[3] = {members / 2, members * 2 / 5, members - members / 2 - members * 2 / 5};
  // Creation is timed with goal false because it is setup, not one of the measured goals.
  Time("creating the file", [&] {
    // All groups and members are inserted in one transaction and committed once at the end.
    mc::TmcTransaction transaction(dm.connData1);
    for (int g = 0; g < 3; ++g) groups[g] = mc::test::AddGroup(dm.connData1, QStringLiteral("Group %1").arg(g + 1));
    int n = 0;
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < sizes[g]; ++i, ++n)
        mc::test::AddMember(dm.connData1, groups[g], QStringLiteral("Member %1").arg(n),
                            QStringLiteral("%1 Teheran-ro, Gangnam-gu, Seoul").arg(n), n % 90, false);
    transaction.Commit();
    return QStringLiteral("%1 members").arg(n);
  }, false);

  mc::TmcAddressBook book(&dm.connData1);
  Time("opening the book on the largest group", [&] {
    book.Open(groups[0]);
    return QStringLiteral("%1 members shown").arg(book.Members().RecordCount());
  });
  Time("switching to the second group", [&] {
    book.SetCurrentGroup(groups[1]);
    return QStringLiteral("%1 members shown").arg(book.Members().RecordCount());
  });
  Time("switching back to the largest group", [&] {
    book.SetCurrentGroup(groups[0]);
    // Moving to the last record is part of the timed switch.
    book.Members().Last();
    return QStringLiteral("%1 members shown").arg(book.Members().RecordCount());
  });
  Time("All Select Member (largest group)", [&] {
    book.Members().First();
    book.CheckAllInGroup();
    return QStringLiteral("%1 checked").arg(book.CheckedCount());
  });
  // A second CheckAllInGroup on the same group toggles the checks off again.
  Time("All Select Member again (unchecks)", [&] {
    book.CheckAllInGroup();
    return QStringLiteral("%1 checked").arg(book.CheckedCount());
  });
  Time("search \"Member 1\" in all groups", [&] {
    const int n = book.SearchAndMark(QStringLiteral("Name"), QStringLiteral("Member 1"), true, mc::TmcSearchMark::smSelect);
    return QStringLiteral("%1 marked").arg(n);
  });
  Time("deselect by search", [&] {
    const int n = book.SearchAndMark(QStringLiteral("Name"), QString(), true, mc::TmcSearchMark::smDeselect);
    return QStringLiteral("%1 unmarked").arg(n);
  });
  // Untimed setup: all members of the smallest group are checked, then the second group is made
  // current.
  book.SetCurrentGroup(groups[2]);
  book.Members().First();
  book.CheckAllInGroup();
  book.SetCurrentGroup(groups[1]);
  Time("copying the checked members to another group", [&] {
    // Copying into the current group, so the shown count includes the copies.
    const int n = book.CopyChecked(groups[1]);
    return QStringLiteral("%1 copied, %2 shown").arg(n).arg(book.Members().RecordCount());
  });
  Time("moving the checked members (deselect)", [&] {
    // Moves the checked members to the largest group. The second argument is the deselect flag
    // named in the label.
    const int n = book.MoveChecked(groups[0], true);
    return QStringLiteral("%1 moved, %2 shown").arg(n).arg(book.Members().RecordCount());
  });
  Time("deleting a group with its members", [&] {
    // The count is taken before the group is deleted.
    const int n = book.MemberCount(groups[1]);
    book.DeleteGroup(groups[1]);
    return QStringLiteral("%1 members deleted").arg(n);
  });
  return 0;
}
