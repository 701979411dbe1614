# Build-time settings: chosen by whoever builds the client, never entered by the user.
# No real service exists here, so the defaults use documentation addresses (203.0.113.0/24)
# and reserved names (*.example).

set(ORVIK_VERSION "1.0.0" CACHE STRING "Application version")

set(ORVIK_OWN_SERVER_IP "203.0.113.10" CACHE STRING "IPv4 address of the service's own server")
set(ORVIK_OWN_SERVER_HOST "vpn.orvik.example" CACHE STRING "Host name of the service's own server")
set(ORVIK_OWN_DOMAIN "orvik.example" CACHE STRING "Every host in this domain is the service's own")

set(ORVIK_DEVICE_FREE_USER_ID "3f6c1a2e-8b4d-4e7a-9c21-5d0e7b8a6f14" CACHE STRING
    "User id of this build's free server (lower-case UUID)")
set(ORVIK_OTHER_PLATFORM_FREE_USER_ID "a7d2e9c4-1f3b-4c8e-b6a5-0e9d8c7b6a51" CACHE STRING
    "User id of the free server of the service's other builds (lower-case UUID)")
set(ORVIK_RETIRED_FREE_USER_IDS "5b8e3d1f-6c2a-4f9e-8d7b-1a2c3e4f5a6b" CACHE STRING
    "Semicolon-separated user ids of free servers no longer offered (lower-case UUIDs)")

# Parts of the built-in free link; the link itself is composed below in its fixed form.
set(ORVIK_FREE_REALITY_PUBLIC_KEY "Zx3mQ8vK1nR5tY7uW9pL2sD4fG6hJ0kA1bC3eV5xN7M" CACHE STRING
    "REALITY public key of the free server (43 characters of URL-safe base64)")
set(ORVIK_FREE_REALITY_SHORT_ID "a1b2" CACHE STRING "REALITY short id of the free server (4 hex digits)")
set(ORVIK_FREE_REALITY_SNI "www.example.com" CACHE STRING "Host name the free server imitates")
set(ORVIK_FREE_REALITY_SPIDER_PATH "%2F" CACHE STRING "Percent-encoded REALITY spider path")
set(ORVIK_FREE_NAME "ORVIK%20Free%20Server" CACHE STRING "Percent-encoded display name of the free server")

set(ORVIK_PROBE_HOST "connectivity.example" CACHE STRING "Host of the default latency probe URL")
set(ORVIK_CHANNEL_NAME "orvikvpn" CACHE STRING "User name of the service's messenger channel")
set(ORVIK_MESSENGER_WEB_HOST "messenger.example" CACHE STRING "The messenger's web host")
set(ORVIK_STORE_HOST "store.example" CACHE STRING "Host of the application store")
set(ORVIK_SALES_HANDLE "orvik_sales" CACHE STRING "Messenger user name of the sales account")
set(ORVIK_SUPPORT_EMAIL "support@orvik.example" CACHE STRING "Support e-mail address")
# The public web share endpoints of the social network and the chat messenger offered in the share sheet.
set(ORVIK_SOCIAL_WEB_HOST "social.example" CACHE STRING "Web host of the social network's sharer")
set(ORVIK_CHAT_WEB_HOST "chat.example" CACHE STRING "Web host of the chat messenger's send endpoint")

set(ORVIK_BUILT_IN_FREE_LINK
    "vless://${ORVIK_DEVICE_FREE_USER_ID}@${ORVIK_OWN_SERVER_IP}:443?encryption=none&fp=chrome&pbk=${ORVIK_FREE_REALITY_PUBLIC_KEY}&security=reality&sid=${ORVIK_FREE_REALITY_SHORT_ID}&sni=${ORVIK_FREE_REALITY_SNI}&spx=${ORVIK_FREE_REALITY_SPIDER_PATH}&support-x25519mlkem768=true&type=tcp#${ORVIK_FREE_NAME}")
set(ORVIK_PROBE_URL "https://${ORVIK_PROBE_HOST}/generate_204")
set(ORVIK_CHANNEL_URL "https://${ORVIK_MESSENGER_WEB_HOST}/${ORVIK_CHANNEL_NAME}")
set(ORVIK_STORE_URL "https://${ORVIK_STORE_HOST}/store/apps/details?id=com.orvik.orvikvpn")

# C++ initialiser list for the retired ids.
set(ORVIK_RETIRED_FREE_USER_IDS_INIT "")
foreach(id IN LISTS ORVIK_RETIRED_FREE_USER_IDS)
  string(APPEND ORVIK_RETIRED_FREE_USER_IDS_INIT "QStringLiteral(\"${id}\"), ")
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/app/core/build_config.h.in ${CMAKE_BINARY_DIR}/generated/build_config.h @ONLY)
