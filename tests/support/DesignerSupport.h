// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Shared set-up of the object tests: a designer showing one 90 x 60 mm label at 96
// pixels per inch, and helpers to create objects on it.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>

#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "objects/MCWordArt.h"
#include "support/ImageSupport.h"

namespace objtest {

using mc::test::CountDifferent;
using mc::test::InkBounds;

// A designer with a 90 x 60 mm rectangular label, zoom 100, no scrolling.
void SetUpDesigner(TmcDesigner& designer, long double width = 90, long double height = 60);

// Creates an object of the kind on the designer and casts it.
template <class T>
T* Create(TmcDesigner& designer, TObjectType kind) {
  auto* o = dynamic_cast<T*>(designer.CreateObject(kind));
  EXPECT_NE(o, nullptr);
  return o;
}

class DesignerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpDesigner(designer); }
  TmcDesigner designer;
};

}  // namespace objtest
