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

// The font dialog for an object font (name, size, style); true when one was chosen.
bool ChooseObjectFont(TMCFont& font, QWidget* parent);
