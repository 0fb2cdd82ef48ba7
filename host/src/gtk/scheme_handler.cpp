/*
 * Answers every request for the app's scheme from an embedded resource table or one extra page.
 * registerAppScheme hands the SchemeSource to WebKit as the handler's user data. onRequest checks
 * the origin, decodes the path, picks the extra page or a table entry and decompresses it. respond
 * then wraps the bytes in a stream with explicit headers, while fail ends the request with a
 * not-found error. The source is only read, never changed.
 */
#include "scheme_handler.h"

#include <memory>
#include <string>

#include "core/app_identity.h"
#include "core/navigation_policy.h"
#include "resources/request_resolver.h"

namespace inkwarden {
namespace {

void respond(WebKitURISchemeRequest* request, std::string bytes, const std::string& contentType) {
  // The GBytes takes ownership of the string and frees it with the stream.
  auto owned = std::make_unique<std::string>(std::move(bytes));
  // The pointer and size are read before release() below, because the order in which the call's
  // arguments are evaluated is unspecified and `owned` would be empty once released.
  const auto* begin = owned->data();
  const auto size = owned->size();
  GBytes* data = g_bytes_new_with_free_func(
      begin, size, [](gpointer p) { std::unique_ptr<std::string>(static_cast<std::string*>(p)); }, owned.release());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  // With explicit headers WebKit takes the type from them alone; without a
  // Content-Type header scripts and styles would be refused.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", contentType.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only this function's own references, after the request has been finished with the
  // response.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

void fail(WebKitURISchemeRequest* request, const char* why) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void onRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& source = *static_cast<const SchemeSource*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || !isAppOriginUri(uri)) return fail(request, "unknown host");
  const char* rawPath = webkit_uri_scheme_request_get_path(request);
  const std::string encoded = rawPath ? rawPath : "/";
  // When percentDecodePath gives nothing, the path is looked up exactly as it arrived.
  const std::string path = percentDecodePath(encoded).value_or(encoded);

  // rfind from position 0 is a starts-with test, so with the prefix "/__self_test__/" any path
  // under it, such as "/__self_test__/index.html", gets the one extra page whatever follows; an
  // empty prefix turns this off.
  if (!source.extraPagePrefix.empty() && path.rfind(source.extraPagePrefix, 0) == 0) {
    return respond(request, source.extraPage, "text/html");
  }
  // A path with no key, a key with no entry, and bytes that fail to decompress each end the
  // request with their own not-found message.
  const auto key = resolveRequestKey(*source.table, path, MissPolicy::StartPage);
  const ResourceEntry* entry = key ? source.table->find(*key) : nullptr;
  if (!entry) return fail(request, "no such resource");
  auto bytes = ResourceTable::decompress(*entry);
  if (!bytes) return fail(request, "damaged resource");
  respond(request, std::move(*bytes), std::string(entry->contentType));
}

}  // namespace

void registerAppScheme(WebKitWebContext* context, const SchemeSource& source) {
  const std::string scheme(kAppScheme);
  // The source travels as untyped user data with no destroy notifier, so nothing frees it and it
  // must stay alive as long as the context; the const_cast only satisfies gpointer, since
  // onRequest reads it as const.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest, const_cast<SchemeSource*>(&source),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure and CORS-enabled, but not "local": local schemes lose fetch,
  // module scripts, workers and WebAssembly streaming.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace inkwarden
