// A stand-in for the desktop's notification service on a private session bus: it owns
// org.freedesktop.Notifications, answers as a notification daemon would, and writes each
// notification it is sent as one line of tab-separated fields to a file:
//   app name, app icon, summary, body, the "image-path" hint
//
//   notification_daemon OUT_FILE   (DBUS_SESSION_BUS_ADDRESS names the bus; OUT_FILE.ready
//                                   appears once the name is owned)

#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// A small GLib main-loop program: main asks for the bus name and then blocks, and everything else
// happens in callbacks. busAcquired registers the object described by this XML, acquired creates
// the ready file, call answers each method, and lost ends the loop. The callbacks are given no
// user data, so they share the output path, the loop and the id counter as globals. GDBus checks
// incoming calls against the XML, so its argument types must stay in step with what call unpacks.
const char* kInterface = R"(
<node>
  <interface name='org.freedesktop.Notifications'>
    <method name='Notify'>
      <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
      <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
    </method>
    <method name='GetCapabilities'><arg type='as' direction='out'/></method>
    <method name='GetServerInformation'>
      <arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>
      <arg type='s' direction='out'/>
    </method>
    <method name='CloseNotification'><arg type='u' direction='in'/></method>
  </interface>
</node>)";

std::string outFile;
GMainLoop* loop = nullptr;
guint32 lastId = 0;

void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
          GDBusMethodInvocation* invocation, gpointer) {
    const std::string name = method;
    if (name == "Notify") {
        const gchar *app, *icon, *summary, *body;
        guint32 replaces;
        // Argument 6 is the a{sv} dictionary of hints. This takes a reference of its own, while
        // the "&s" strings below are borrowed from the message and are not freed.
        GVariant* hints = g_variant_get_child_value(parameters, 6);
        g_variant_get_child(parameters, 0, "&s", &app);
        g_variant_get_child(parameters, 1, "u", &replaces);
        g_variant_get_child(parameters, 2, "&s", &icon);
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        // The lookup leaves this untouched when the hint is absent or not a string, so the line
        // then ends in an empty field.
        const gchar* image = "";
        g_variant_lookup(hints, "image-path", "&s", &image);
        // Opened and closed for each notification, so the line is written out before the reply
        // goes to the sender.
        if (FILE* f = std::fopen(outFile.c_str(), "a")) {
            std::fprintf(f, "%s\t%s\t%s\t%s\t%s\n", app, icon, summary, body, image);
            std::fclose(f);
        }
        // Released only after the write, because image may point into its data.
        g_variant_unref(hints);
        // Incremented before use: the first notification gets id 1, the second 2.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++lastId));
    } else if (name == "GetCapabilities") {
        const gchar* capabilities[] = {"body", "icon-static", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "test", "1", "1.2"));
    } else {
        // CloseNotification lands here and gets an empty reply, so its caller does not wait for a
        // timeout.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

void acquired(GDBusConnection*, const gchar*, gpointer) {
    if (FILE* f = std::fopen((outFile + ".ready").c_str(), "w")) std::fclose(f);
}

// GLib also calls this when the bus cannot be reached or the name is not obtained, so the process
// exits instead of waiting.
void lost(GDBusConnection*, const gchar*, gpointer) { g_main_loop_quit(loop); }

// Runs before the name is requested, so the object already answers when clients first see the
// name.
void busAcquired(GDBusConnection* connection, const gchar*, gpointer) {
    static const GDBusInterfaceVTable vtable = {call, nullptr, nullptr, {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                      nullptr, nullptr, nullptr);
    // The registration keeps its own reference to the interface description.
    g_dbus_node_info_unref(node);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notification_daemon OUT_FILE\n");
        return 2;
    }
    outFile = argv[1];
    loop = g_main_loop_new(nullptr, false);
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, busAcquired,
                   acquired, lost, nullptr, nullptr);
    g_main_loop_run(loop);
    return 0;
}
