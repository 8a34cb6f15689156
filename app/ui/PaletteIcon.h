// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's own tool icons follow the palette: their drawing colour ("#232629" in the SVG
// files, Breeze's text colour) is replaced by the palette's button text colour when they are
// drawn, so they stay readable in dark themes; disabled icons take the disabled text colour.
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QPalette>

namespace mc {

// The colour the icon files draw with, which the palette's colour replaces.
inline constexpr const char* kIconInk = "#232629";

// An icon of an SVG resource drawn in the palette's colours.
QIcon PaletteIcon(const QString& svgFile);
// The SVG text of an icon with its ink replaced by a colour.
QByteArray InkedSvg(const QByteArray& svg, const QColor& ink);

}  // namespace mc
