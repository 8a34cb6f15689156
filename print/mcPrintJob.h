#pragma once
// Printing recorded pages on a real print queue: the media the queue offers for a page, the
// queues of the print server (CUPS) and their state, the printer and media the user chose
// (kept in the settings), and the job itself: the pages drawn into a PDF document whose
// page is the chosen media, handed to the queue with that media, so that the driver
// neither scales nor crops. A label printer's page is one label.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TmcPreview;

namespace mc {

// One paper size a queue offers: its key (PPD PageSize name, what the job's "media" names),
// its display name and its size in millimetres as the queue gives it (portrait for rolls).
struct TMedia {
  QString Key;
  QString Name;
  double Width = 0, Height = 0;
};

// What a queue offers.
struct TMediaList {
  QList<TMedia> Sizes;
  bool Custom = false;                 // accepts a Custom.WxHmm size
  double MinWidth = 0, MinHeight = 0;  // custom limits, mm (0: none known)
  double MaxWidth = 0, MaxHeight = 0;
};

// The media a page (its oriented width and height in mm) prints on.
struct TMediaChoice {
  bool Ok = false;
  QString Error;     // why the page cannot print on this queue
  QString Key;       // the job's media
  double Width = 0;  // the media as the queue holds it, mm
  double Height = 0;
  bool Landscape = false;  // the page lies across the media (the media turned)
  bool Exact = false;      // the media is the page's own size (a label printer's label)
};

// Chooses the media for a page: the queue's media of the page's size (either way round,
// within a millimetre), else a custom size when the queue takes one, else the preferred
// media (the one kept from "Print Setup") when the page fits on it, else the smallest
// media that holds the page. A page larger than every media is an error naming the queue.
TMediaChoice ChooseMedia(double pageWidth, double pageHeight, const TMediaList& media, const QString& preferredKey,
                         const QString& queueName);

// --- print queues -----------------------------------------------------------------------------
// The print server (a socket or host name) and whether it answers.
QString PrintServerName();
bool PrintServerReachable();
// The queues of the print server, the default one first.
QStringList PrintQueues();
// The print server's default queue ("" when there is none).
QString DefaultPrintQueue();
struct TQueueState {
  bool Exists = false;
  bool Stopped = false;
  bool Accepting = true;
  QString Message;  // the server's state message
};
TQueueState QueueState(const QString& queue);
// "" when the queue can take a job now, else the message why not.
QString QueueProblem(const QString& queue);
// The media a queue offers (through Qt's print support).
TMediaList QueueMedia(const QString& queue);

// The printer and media chosen in "Print Setup", kept in the settings ("PrinterName",
// "PrinterMedia"). An empty name means the print server's default queue.
struct TPrinterChoice {
  QString Printer;
  QString Media;
};
TPrinterChoice LoadPrinterChoice();
void SavePrinterChoice(const TPrinterChoice& choice);
// The chosen queue when it still exists, else the default queue ("" when there is none).
QString ChosenQueue();

// --- the job ----------------------------------------------------------------------------------
struct TPrintRequest {
  QString Queue;           // the print queue; empty with OutputFile
  QString OutputFile;      // a PDF file instead of a queue
  QString PreferredMedia;  // media key kept from "Print Setup"
  QString Title;
  int Copies = 1;
  int Resolution = 600;  // of the PDF document handed to the queue
};
struct TPrintResult {
  int Pages = 0;         // pages drawn (one copy)
  int Total = 0;         // pages asked for
  bool Stopped = false;  // Stop was pressed: the pages drawn so far went out
  QString Error;         // "" on success
  int JobId = 0;         // the print server's job
  TMediaChoice Media;
  bool Ok() const { return Error.isEmpty(); }
};
// A document on its way to a queue (or into a PDF file): Begin checks the queue and
// chooses the media, each WritePage draws one page of the preview (so that a long run can
// hand pages over as they are recorded), Finish hands the document to the queue. Each
// answers false once anything failed; Result says why.
class TPrintDocument {
 public:
  TPrintDocument(TmcPreview& preview, TPrintRequest request);
  ~TPrintDocument();
  TPrintDocument(const TPrintDocument&) = delete;
  TPrintDocument& operator=(const TPrintDocument&) = delete;
  bool Begin();
  bool WritePage(int pageNumber);
  bool Finish();
  const TPrintResult& Result() const;

 private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d_;
};

// Pages from .. to of a preview onto a queue (or into a PDF file). progress(done, total)
// after each page; answering false stops after that page, and the pages done are printed.
// Copies go to the queue as its copies option.
TPrintResult PrintPreviewPages(TmcPreview& preview, const TPrintRequest& request, int fromPage, int toPage,
                               const std::function<bool(int done, int total)>& progress = {});

}  // namespace mc
