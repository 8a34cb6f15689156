#pragma once
// A property dialog's controls bound to the fields of the settings struct it edits, in one
// list for both directions: Show puts every field into its control, Take reads every control
// back into its field.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace mc {

// Fields are member pointers of P (or of a base of P), or functions answering a reference to
// the field of a P (for fields of nested structs: [](auto& s) -> auto& { return s.Inner.Value; }).
template <class P>
class TDialogFields {
 public:
  // A check box (or any checkable button) for a flag.
  template <class M>
  void Check(QAbstractButton* box, M field) {
    Add([=](const P& p) { box->setChecked(std::invoke(field, p)); }, [=](P& p) { std::invoke(field, p) = box->isChecked(); });
  }
  // A button group whose ids 0, 1, ... stand for the values in order; a value not in the list
  // shows the first button, no checked button takes the first value.
  template <class M, class V>
  void Choice(QButtonGroup* group, M field, std::initializer_list<V> list) {
    const std::vector<V> values(list);
    Add(
        [=](const P& p) {
          const auto at = std::find(values.begin(), values.end(), std::invoke(field, p));
          if (QAbstractButton* b = group->button(at == values.end() ? 0 : int(at - values.begin())))
            b->setChecked(true);
        },
        [=](P& p) {
          const int id = group->checkedId();
          std::invoke(field, p) = id >= 0 && id < int(values.size()) ? values[id] : values.front();
        });
  }
  // A spin box for a whole number (its range limits what it shows); shown turns the stored
  // value into the one shown.
  template <class M>
  void Spin(QSpinBox* box, M field, int (*shown)(int) = nullptr) {
    Add(
        [=](const P& p) {
          const int v = static_cast<int>(std::invoke(field, p));
          box->setValue(shown ? shown(v) : v);
        },
        [=](P& p) { std::invoke(field, p) = static_cast<std::remove_reference_t<decltype(std::invoke(field, p))>>(box->value()); });
  }
  // A list whose entries 0, 1, ... are the values (a stored value beyond them shows the nearest).
  template <class M>
  void Index(QComboBox* box, M field) {
    Add(
        [=](const P& p) {
          box->setCurrentIndex(std::clamp(static_cast<int>(std::invoke(field, p)), 0, box->count() - 1));
        },
        [=](P& p) { std::invoke(field, p) = static_cast<std::remove_reference_t<decltype(std::invoke(field, p))>>(box->currentIndex()); });
  }
  template <class M>
  void Real(QDoubleSpinBox* box, M field) {
    Add([=](const P& p) { box->setValue(static_cast<double>(std::invoke(field, p))); },
        [=](P& p) { std::invoke(field, p) = static_cast<std::remove_reference_t<decltype(std::invoke(field, p))>>(box->value()); });
  }
  template <class M>
  void Text(QLineEdit* edit, M field) {
    Add([=](const P& p) { edit->setText(std::invoke(field, p)); }, [=](P& p) { std::invoke(field, p) = edit->text(); });
  }
  // A value the dialog keeps itself (a font or colour chosen through a button).
  template <class V, class M>
  void Kept(V& held, M field) {
    V* h = &held;
    Add([=](const P& p) { *h = std::invoke(field, p); }, [=](P& p) { std::invoke(field, p) = *h; });
  }

  // A field whose control needs its own words both ways (listed here all the same, once).
  void Field(std::function<void(const P&)> show, std::function<void(P&)> take) {
    Add(std::move(show), std::move(take));
  }

  void Show(const P& p) const {
    for (const auto& f : fields_) f.first(p);
  }
  void Take(P& p) const {
    for (const auto& f : fields_) f.second(p);
  }

 private:
  void Add(std::function<void(const P&)> show, std::function<void(P&)> take) {
    fields_.emplace_back(std::move(show), std::move(take));
  }
  std::vector<std::pair<std::function<void(const P&)>, std::function<void(P&)>>> fields_;
};

}  // namespace mc
