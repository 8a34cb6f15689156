#pragma once
// A plain list of the catalog's sheets with a "Landscape" box, used to start a design.
#include <QtWidgets/QDialog>
#include <optional>
#include <vector>

#include "catalog/Catalog.h"

class QListWidget;
class QCheckBox;

namespace mc {

class TSheetChooser : public QDialog {
  Q_OBJECT
 public:
  TSheetChooser(std::vector<TCatalogSheet> sheets, QWidget* parent = nullptr);
  std::optional<TCatalogSheet> Chosen() const;
  bool Landscape() const;
  QListWidget* List() const { return list_; }

 private:
  std::vector<TCatalogSheet> sheets_;
  QListWidget* list_;
  QCheckBox* landscape_;
};

}  // namespace mc
