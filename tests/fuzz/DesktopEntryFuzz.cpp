// Feeds arbitrary bytes to GIO's desktop entry reader, as the dock reads a ".desktop" file
// found in a kept folder for the name and icon it shows.
#include <cstddef>
#include <cstdint>
#include <gio/gdesktopappinfo.h>
#include <memory>

namespace {
struct Unref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct KeyFileFree {
    void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    if (!g_key_file_load_from_data(keys.get(), reinterpret_cast<const char*>(data), size,
                                   G_KEY_FILE_NONE, nullptr))
        return 0;
    const std::unique_ptr<GDesktopAppInfo, Unref> app(
        g_desktop_app_info_new_from_keyfile(keys.get()));
    if (!app)
        return 0;
    GAppInfo* info = G_APP_INFO(app.get());
    const char* name = g_app_info_get_display_name(info);
    if (!name || !g_utf8_validate(name, -1, nullptr))
        __builtin_trap();
    GIcon* icon = g_app_info_get_icon(info);
    if (icon && G_IS_THEMED_ICON(icon)) {
        for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon)); *n; ++n)
            if (!g_utf8_validate(*n, -1, nullptr))
                __builtin_trap();
    } else if (icon && G_IS_FILE_ICON(icon)) {
        g_free(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
    }
    return 0;
}
