// SPDX-License-Identifier: GPL-2.0-or-later
// Clip files read with the selection: every object read is selected once, as itself or as its
// outermost group, in one change of the selection (the selection used to grow one object at a
// time, rebuilding its handles each time: quadratic in the objects); and the replay of the
// clip fuzz target's seeds and kept corpus.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "../../bench/fuzz/ClipInput.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "support/DesignerSupport.h"

using namespace mc;

namespace {

// A clip file of count labels, every tenth pair bound into a group, two groups nested.
QString MakeClip(const QTemporaryDir& dir, int count) {
  TmcDesigner d;
  objtest::SetUpDesigner(d);
  std::vector<TMCGraphic*> made;
  for (int i = 0; i < count; ++i) {
    TMCGraphic* o = d.CreateObject(otLabel);
    made.push_back(o);
  }
  for (int i = 0; i + 1 < count; i += 10) {
    d.ClearSelection();
    d.Select(made[i]);
    d.Select(made[i + 1]);
    d.BindGroup();
  }
  if (count > 12) {
    d.ClearSelection();
    d.Select(made[0]);
    d.Select(made[10]);
    d.BindGroup();  // the groups of 0-1 and 10-11 in one
  }
  d.SelectAll();
  const QString path = dir.filePath("many.clp");
  EXPECT_TRUE(SaveClipFile(d, path));
  return path;
}

}  // namespace

TEST(ClipSelection, EveryObjectReadIsSelectedOnceInOneChange) {
  QTemporaryDir dir;
  const QString clip = MakeClip(dir, 2000);
  TmcDesigner d;
  objtest::SetUpDesigner(d);
  TMCGraphic* before = d.CreateObject(otLabel);
  d.ClearSelection();
  d.Select(before);
  int changes = 0;
  QObject::connect(&d, &TmcDesigner::AfterSelectedChange, [&](int) { ++changes; });
  ASSERT_TRUE(LoadClipFile(d, clip, true));
  EXPECT_LE(changes, 2);  // cleared, then the objects read
  EXPECT_EQ(d.ObjectCount(), 2001);
  EXPECT_FALSE(d.IsSelected(before));
  // 2000 labels: 200 pairs grouped, two of those pairs in one outer group.
  EXPECT_EQ(d.Selection().size(), size_t(2000 - 200 * 2 + 199));
  EXPECT_EQ(d.SelectedObjects().size(), 2000u);
  for (TMCGraphic* o : d.Objects()) {
    if (o != before) {
      EXPECT_TRUE(d.IsSelected(o));
    }
  }
  EXPECT_EQ(d.SelectionHandles().size(), d.Selection().size());
  // The same selection as selecting the objects one by one.
  std::vector<TSelItem> oneByOne;
  {
    TmcDesigner e;
    objtest::SetUpDesigner(e);
    ASSERT_TRUE(LoadClipFile(e, clip, false));
    for (TMCGraphic* o : e.Objects()) e.Select(o);
    for (const TSelItem& item : e.Selection()) oneByOne.push_back(item);
    std::vector<TSelItem> fast;
    e.ClearSelection();
    e.SelectObjects(std::vector<TMCGraphic*>(e.Objects().begin(), e.Objects().end()));
    ASSERT_EQ(e.Selection().size(), oneByOne.size());
    for (size_t i = 0; i < oneByOne.size(); ++i) EXPECT_TRUE(e.Selection()[i] == oneByOne[i]) << i;
  }
}

// The seeds and corpus of clip_fuzz: read with the selection and used, never a crash.
TEST(ClipSelection, FuzzSeedsAndCorpusAreReadAndUsed) {
  int files = 0;
  for (const QString& folder : {QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds-clip"),
                                QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/corpus-clip")}) {
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      SCOPED_TRACE(name.toStdString());
      QFile f(folder + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      TmcDesigner d;
      objtest::SetUpDesigner(d);
      d.CreateObject(otLabel);
      mc::fuzz::ReadClipAndUseSelection(d, f.readAll());
      ++files;
    }
  }
  EXPECT_GE(files, 7);
}
