#include "backends/notifications/libnotify_presenter.h"

#include <libnotify/notify.h>

namespace tb {

bool LibnotifyPresenter::present(const LocalNotification& n, std::string& reason) {
  if (!notify_is_initted() && !notify_init("Tottle Bear")) {
    reason = "libnotify did not start";
    return false;
  }
  // The game's icon names are its own, not the desktop theme's: the desktop picks its default.
  NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
  notify_notification_set_app_name(note, "Tottle Bear");
  if (!n.sound) notify_notification_set_hint(note, "suppress-sound", g_variant_new_boolean(TRUE));
  GError* error = nullptr;
  const bool shown = notify_notification_show(note, &error);
  if (!shown) reason = error ? error->message : "the notification service did not answer";
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(note));
  return shown;
}

}  // namespace tb
