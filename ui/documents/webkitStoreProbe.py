#!/usr/bin/env python3
"""Loads a page in a WebKitGTK web view with a persistent data folder and
prints what the page posts to the "done" message handler. Used by the local
store's WebKitGTK check: run it twice on the same folder to see whether the
page's data survives a restart, as in the desktop window.

usage: webkitStoreProbe.py DATA_DIR URL [TIMEOUT_SECONDS]
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main() -> int:
    data_dir, url = sys.argv[1], sys.argv[2]
    timeout = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    outcome = {"code": 1}

    manager = WebKit2.WebsiteDataManager(
        base_data_directory=f"{data_dir}/data", base_cache_directory=f"{data_dir}/cache"
    )
    context = WebKit2.WebContext.new_with_website_data_manager(manager)
    content = WebKit2.UserContentManager()
    content.register_script_message_handler("done")

    def on_done(_manager, result):
        print(result.get_js_value().to_string(), flush=True)
        outcome["code"] = 0
        Gtk.main_quit()

    def on_timeout():
        print('{"error":"timeout"}', flush=True)
        Gtk.main_quit()
        return False

    content.connect("script-message-received::done", on_done)
    view = WebKit2.WebView(web_context=context, user_content_manager=content)
    window = Gtk.Window()
    window.set_default_size(400, 300)
    window.add(view)
    window.show_all()
    view.load_uri(url)
    GLib.timeout_add_seconds(timeout, on_timeout)
    Gtk.main()
    return outcome["code"]


if __name__ == "__main__":
    sys.exit(main())
