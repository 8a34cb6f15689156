#pragma once
// The conversion window "Data Conversion".
#include <QtWidgets/QDialog>
#include <functional>

#include "data/UDM.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace mc {

class TmcConverter;

// "Data Conversion": runs a converter with two progress bars and a Stop button.
class TfrmDataConversion : public QDialog {
  Q_OBJECT
 public:
  TfrmDataConversion(TmcConverter& converter, QWidget* parent = nullptr);
  bool Success() const { return success_; }
  bool Running() const { return running_; }

  QLabel* TableCaption = nullptr;  // "Group[<table>]"
  QLabel* TableText = nullptr;     // "done/total"
  QLabel* AllText = nullptr;
  QProgressBar* TableBar = nullptr;
  QProgressBar* AllBar = nullptr;
  QPushButton* StopButton = nullptr;

  // Runs the conversion (called once the window shows).
  void Run();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  TmcConverter& converter_;
  bool started_ = false;
  bool running_ = false;
  bool stop_ = false;
  bool success_ = false;
  bool closing_ = false;
};

}  // namespace mc
