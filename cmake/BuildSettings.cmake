# Build settings: secrets and addresses that differ between a development build and a release.
# They reach the code only through the generated header zarn_build_config.h.

set(ZARN_SCRAMBLE_KEY1 "Zr6kQ1" CACHE STRING "First datagram scrambling key (exactly 6 ASCII characters)")
set(ZARN_SCRAMBLE_KEY2 "vH8pL2xT" CACHE STRING "Second datagram scrambling key (exactly 8 ASCII characters)")
set(ZARN_DEFAULT_DEVICE_PASSWORD "zarn-dev-factory" CACHE STRING "The print servers' factory password")
set(ZARN_VENDOR_URL "https://www.example.com/" CACHE STRING "Vendor address shown on the splash, with its final '/'")

function(zarn_check_key name expected)
  set(value "${${name}}")
  string(LENGTH "${value}" len)
  if(NOT len EQUAL expected)
    message(FATAL_ERROR "${name} must be exactly ${expected} ASCII characters, it has ${len}: set it with -D${name}=...")
  endif()
  if(NOT value MATCHES "^[ -~]+$")
    message(FATAL_ERROR "${name} must hold printable ASCII characters only")
  endif()
endfunction()

zarn_check_key(ZARN_SCRAMBLE_KEY1 6)
zarn_check_key(ZARN_SCRAMBLE_KEY2 8)
if(NOT ZARN_VENDOR_URL MATCHES "^[a-z]+://.*/$")
  message(FATAL_ERROR "ZARN_VENDOR_URL must be a URL that ends with '/', got '${ZARN_VENDOR_URL}'")
endif()

# The vendor's host without "www.", e.g. example.com: the default application id and package
# maintainer address are made from it.
string(REGEX REPLACE "^[a-z]+://([^/:]*).*$" "\\1" ZARN_VENDOR_HOST "${ZARN_VENDOR_URL}")
string(REGEX REPLACE "^www\\." "" ZARN_VENDOR_HOST "${ZARN_VENDOR_HOST}")

# The desktop's name for the program (desktop entry, icons, AppStream, Wayland app id), in
# reverse DNS: example.com -> com.example.ZarnVirtualUSB unless given.
set(ZARN_APP_ID "" CACHE STRING "Desktop application id in reverse-DNS form; empty: derived from ZARN_VENDOR_URL")
set(ZARN_APP_ID_USED "${ZARN_APP_ID}")
if(NOT ZARN_APP_ID_USED)
  string(REPLACE "-" "_" labels "${ZARN_VENDOR_HOST}")
  string(REPLACE "." ";" labels "${labels}")
  list(REVERSE labels)
  list(JOIN labels "." reversed)
  set(ZARN_APP_ID_USED "${reversed}.${PROJECT_NAME}")
endif()
if(NOT ZARN_APP_ID_USED MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
  message(FATAL_ERROR "ZARN_APP_ID must be a reverse-DNS name such as com.example.${PROJECT_NAME}, got '${ZARN_APP_ID_USED}'")
endif()

# Escape for a C++ string literal.
function(zarn_c_escape out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

zarn_c_escape(ZARN_SCRAMBLE_KEY1_C "${ZARN_SCRAMBLE_KEY1}")
zarn_c_escape(ZARN_SCRAMBLE_KEY2_C "${ZARN_SCRAMBLE_KEY2}")
zarn_c_escape(ZARN_DEFAULT_DEVICE_PASSWORD_C "${ZARN_DEFAULT_DEVICE_PASSWORD}")
zarn_c_escape(ZARN_VENDOR_URL_C "${ZARN_VENDOR_URL}")

set(ZARN_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zarn_build_config.h.in ${ZARN_GENERATED_DIR}/zarn_build_config.h @ONLY)
