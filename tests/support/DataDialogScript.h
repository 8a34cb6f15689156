#pragma once
// Answers the modal dialogs of the data windows (DataDialogExec) with scripted steps, by object
// name and in order; a dialog without a step fails the test and is rejected.
#include <gtest/gtest.h>

#include <QtWidgets/QDialog>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "data/ui/DataWindows.h"

namespace mc::test {

class TDataDialogScript {
 public:
  using TStep = std::function<int(QDialog&)>;
  TDataDialogScript() : saved_(DataDialogExec()) {
    DataDialogExec() = [this](QDialog& d) {
      seen.push_back(d.objectName());
      auto& queue = steps_[d.objectName()];
      if (queue.empty()) {
        ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
        return int(QDialog::Rejected);
      }
      TStep step = queue.front();
      queue.pop_front();
      return step(d);
    };
  }
  ~TDataDialogScript() { DataDialogExec() = saved_; }
  TDataDialogScript(const TDataDialogScript&) = delete;
  TDataDialogScript& operator=(const TDataDialogScript&) = delete;
  void On(const QString& name, TStep step) { steps_[name].push_back(std::move(step)); }
  // The object names of the dialogs run, in order.
  std::vector<QString> seen;

 private:
  std::function<int(QDialog&)> saved_;
  std::map<QString, std::deque<TStep>> steps_;
};

}  // namespace mc::test
