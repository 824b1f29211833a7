#include "app/desktop_file.h"

#include <algorithm>
#include <new>

#include "app/commands.h"
#include "app/main_application.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/program_files.h"
#include "textui/dialog.h"
#include "textui/object_stream.h"
#include "textui/window.h"

namespace app {

using namespace textui;

bool writeDesktop(Stream& out, const std::vector<View*>& windows) {
  out.writeString(desktopSignature);
  ObjectWriter writer(out);
  for (View* v : windows)
    if (v != nullptr && isRegisteredView(*v)) writer.writeView(v);
  writer.writeView(nullptr);
  return out.ok();
}

DesktopRead readDesktop(Stream& in, const std::function<void(std::unique_ptr<View>)>& take) {
  const std::string_view signature(desktopSignature);
  if (in.readU8() != signature.size() || !in.ok()) return DesktopRead::badSignature;
  std::string text(signature.size(), '\0');
  in.readBytes(text.data(), text.size());
  if (!in.ok() || text != signature) return DesktopRead::badSignature;
  ObjectReader reader(in);
  for (;;) {
    std::unique_ptr<View> v = reader.readView();
    if (!in.ok()) return DesktopRead::broken;
    if (v != nullptr)
      take(std::move(v));
    else if (reader.endMark())
      return DesktopRead::complete;
  }
}

std::string desktopFileName() { return platform::settingsFileLocation("MV4.DSK"); }

void saveDesktop(MainApplication& application) {
  if (application.desktop() == nullptr) return;
  const std::string name = desktopFileName();
  application.showWaitNotice(hcWaitSaveDesktop);
  MemoryStream bytes;
  bool written = writeDesktop(bytes, application.desktop()->windows());
  if (written) {
    const std::vector<std::uint8_t> data(bytes.bytes().begin(), bytes.bytes().end());
    common::withRetry(name, [&] { return platform::writeWholeFile(name, data); });
  }
  application.hideWaitNotice();
}

namespace {

// A window stored on a larger screen (or damaged) comes whole onto this desktop:
// no larger than the desktop, moved in as far as it stood out.
Rect fitted(const Rect& r, Point area) {
  const Point size{std::clamp(r.width(), 1, std::max(1, area.x)), std::clamp(r.height(), 1, std::max(1, area.y))};
  const Point at{std::clamp(r.a.x, 0, std::max(0, area.x - size.x)), std::clamp(r.a.y, 0, std::max(0, area.y - size.y))};
  return Rect(at, at + size);
}

void putOnDesktop(MainApplication& application, std::unique_ptr<View> view) {
  Desktop* desktop = application.desktop();
  if (desktop == nullptr || dynamic_cast<Window*>(view.get()) == nullptr || dynamic_cast<Dialog*>(view.get()) != nullptr)
    return;  // only windows belong on the desktop
  std::unique_ptr<Window> window(static_cast<Window*>(view.release()));
  const Point area = desktop->size();
  const Rect bounds = fitted(window->getBounds(), area);
  if (bounds != window->getBounds()) window->changeBounds(bounds);
  window->setZoomRect(fitted(window->zoomRect(), area));
  if (!window->valid(cmValid)) return;  // it could not be rebuilt: dropped
  Window* raw = window.get();
  application.windowRegistry().enterLoaded(raw);  // with its stored number
  // Behind the windows read before it, so the stored order returns.
  desktop->insertInFrontOf(std::move(window), desktop->background());
}

}  // namespace

bool loadDesktop(MainApplication& application) {
  if (application.desktop() == nullptr || !application.closeAllWindows()) return false;
  Group::collectGarbage();  // the closed windows let go of their files now
  const std::string name = platform::settingsFileToRead("MV4.DSK");
  if (!platform::isExistingFile(name)) {
    common::messageBox(common::MessageKind::error, "\x03" "Datei %s nicht gefunden!"_cp, {name}, common::buttonOK);
    return false;
  }
  std::uint64_t size = 0;
  if (platform::getFileSize(name, size) == platform::dosOk && size < sizeof desktopSignature) {
    common::messageBox(common::MessageKind::error, "\x03" "Datei %s ungültig!"_cp, {name}, common::buttonOK);
    return false;
  }
  FileStream in(name, FileStream::Mode::read);
  if (!in.ok()) return false;  // the file-error dialog has told why
  const DesktopRead result = placeDesktop(application, in, name);
  in.close();
  if (result == DesktopRead::badSignature) return false;
  return true;
}

DesktopRead placeDesktop(MainApplication& application, Stream& in, std::string_view name) {
  DesktopRead result = DesktopRead::broken;
  try {
    result = readDesktop(in, [&](std::unique_ptr<View> v) { putOnDesktop(application, std::move(v)); });
  } catch (const std::bad_alloc&) {
    application.outOfMemory();  // the windows read so far stay
  }
  if (result == DesktopRead::badSignature) {
    if (in.status() != StreamStatus::readError)
      common::messageBox(common::MessageKind::error, "\x03" "Datei %s ungültig!"_cp, {name}, common::buttonOK);
    return result;
  }
  // Errors of the file itself were reported by the stream; an object that makes no
  // sense is reported here, and the windows before it stay.
  if (in.status() == StreamStatus::unknownKind || in.status() == StreamStatus::badData)
    common::prompter().reportFileError(name, platform::dosReadFault);
  Desktop* desktop = application.desktop();
  if (desktop->count() > 1) desktop->at(0)->select();  // the front window has the focus
  message(desktop, evBroadcast, cmDesktopLoaded, nullptr);
  application.windowRegistry().reconcile(*desktop);
  application.redraw();
  return result;
}

}  // namespace app
