// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The property dialogs and the in-place editor of the design objects, registered with
// the program's editor registry (mc::EditorRegistry()) under the objects' editor kinds:
// "Text Property" (also in-place editing of text labels), "UDF Label Property",
// "Field Property", "Wordart Property", "Line Property" (lines, rectangles, ellipses),
// "Gradient Property" and "Table Property".
class QWidget;
struct TMCFont;

// Call once at start-up, after the application object exists.
void RegisterObjectEditors();

class QFont;
class QString;

// The font dialog for an object font (name, size, style); true when one was chosen. The
// dialog opens on the installed family the stored name is drawn with and shows the stored
// name in its title; the stored name stays unless the user picks another family.
bool ChooseObjectFont(TMCFont& font, QWidget* parent);
// The object font after a font dialog that opened on shownFamily answered chosen: size and
// style always follow the answer, the family only when another one was picked.
void ApplyChosenFont(TMCFont& font, const QString& shownFamily, const QFont& chosen);
