# Settings of the build: what a release sets once and the code reads as constants.
set(VELMORA_PLUGIN_NAME "Velmora" CACHE STRING "Plug-in name (log folder, About box)")
set(VELMORA_SUPPORT_URL "https://velmora.example/support" CACHE STRING "Support page shown in the generic failure message")
set(VELMORA_DOCS_URL "https://velmora.example/docs" CACHE STRING "Documentation site named in the deprecated-model message")
# Empty: the build has no statistics endpoint, and Global Setup asks for no notice.
set(VELMORA_STATS_URL "" CACHE STRING "Base address (http or https) of the statistics endpoint")

configure_file("${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in"
               "${PROJECT_BINARY_DIR}/generated/BuildSettings.h" @ONLY)

# The plug-in folder of the build: the module and the model files beside it.
set(VELMORA_PLUGIN_DIR "${PROJECT_BINARY_DIR}/plugin")
file(MAKE_DIRECTORY "${VELMORA_PLUGIN_DIR}")

# The model keys: each file is <key>.bin in the plug-in folder, scrambled with that key. They must
# match the model files shipped beside the module.
set(VELMORA_KEY_BG128   "5c0e9b7a31f6d2480c7e1a9f3b6d5e20" CACHE STRING "Key of the model \"bg 128\"")
set(VELMORA_KEY_BG256   "a4d71c9e06b3f8252e7d4a1c9b0f6e83" CACHE STRING "Key of the model \"bg 256\"")
set(VELMORA_KEY_BG512   "3f9a0c6e1d8b2f74c5a07e3d9b2f1c68" CACHE STRING "Key of the model \"bg 512\"")
set(VELMORA_KEY_RSDA    "e08b5d2f7a1c3e96f4b0d8a2c7e5193b" CACHE STRING "Key of the model \"rsda\"")
set(VELMORA_KEY_ENCDEC  "91c4e7a3d0f6b2858e1f0c3a7d9b6e24" CACHE STRING "Key of the model \"encdec\"")
set(VELMORA_KEY_IF      "6b2e8f0a4c7d1e39a5f2b7c0e4d8193a" CACHE STRING "Key of the model \"if\"")
set(VELMORA_KEY_CLTO    "c3a9f1e7b5d0284c6e0b9a3f1d7c5e82" CACHE STRING "Key of the model \"cl to\"")
set(VELMORA_KEY_CLVTB32 "2d7f4b9e1a6c03e5b8f2d0a7c4e9613f" CACHE STRING "Key of the model \"cl vtb 32\"")
set(VELMORA_KEY_LAF     "f5e1b3c8a0d7c46e2c9f4a1b8d3e07c6" CACHE STRING "Key of the model \"laf\"")
set(VELMORA_KEY_DIS     "8a0f6d3c9e2b7154d7a3e0f8b6c1a92e" CACHE STRING "Key of the model \"d i s\"")
# name|key pairs, in catalogue order, for the packer of the stand-in models.
set(VELMORA_MODEL_KEYS
  "bg 128|${VELMORA_KEY_BG128}" "bg 256|${VELMORA_KEY_BG256}" "bg 512|${VELMORA_KEY_BG512}"
  "rsda|${VELMORA_KEY_RSDA}" "encdec|${VELMORA_KEY_ENCDEC}" "if|${VELMORA_KEY_IF}"
  "cl to|${VELMORA_KEY_CLTO}" "cl vtb 32|${VELMORA_KEY_CLVTB32}" "laf|${VELMORA_KEY_LAF}"
  "d i s|${VELMORA_KEY_DIS}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/ModelKeys.h.in"
               "${PROJECT_BINARY_DIR}/generated/ModelKeys.h" @ONLY)

# The digest of each model file: the SHA-256 of its unscrambled bytes, 64 hexadecimal characters.
# The plug-in parses a file only when its bytes have that digest ("Error during model parsing."
# otherwise). "standin" is the digest of the stand-in model this build writes; an empty value
# leaves the file unchecked: it is parsed after a warn line. models/pack.py --digest FILE KEY
# prints the value for a model file as shipped.
set(_digest_help "SHA-256 of the unscrambled model file; standin: the built stand-in's; empty: unchecked")
set(VELMORA_DIGEST_BG128   "standin" CACHE STRING "${_digest_help} (\"bg 128\")")
set(VELMORA_DIGEST_BG256   "standin" CACHE STRING "${_digest_help} (\"bg 256\")")
set(VELMORA_DIGEST_BG512   "standin" CACHE STRING "${_digest_help} (\"bg 512\")")
set(VELMORA_DIGEST_RSDA    "standin" CACHE STRING "${_digest_help} (\"rsda\")")
set(VELMORA_DIGEST_ENCDEC  "standin" CACHE STRING "${_digest_help} (\"encdec\")")
set(VELMORA_DIGEST_IF      "standin" CACHE STRING "${_digest_help} (\"if\")")
set(VELMORA_DIGEST_CLTO    "standin" CACHE STRING "${_digest_help} (\"cl to\")")
set(VELMORA_DIGEST_CLVTB32 "standin" CACHE STRING "${_digest_help} (\"cl vtb 32\")")
set(VELMORA_DIGEST_LAF     "standin" CACHE STRING "${_digest_help} (\"laf\")")
set(VELMORA_DIGEST_DIS     "standin" CACHE STRING "${_digest_help} (\"d i s\")")
# name|digest pairs, in catalogue order (the order of VELMORA_MODEL_KEYS), for the packer, which
# writes them into generated/ModelDigests.h.
set(VELMORA_MODEL_DIGESTS "")
set(_models BG128 BG256 BG512 RSDA ENCDEC IF CLTO CLVTB32 LAF DIS)
foreach(_index RANGE 9)
  list(GET _models ${_index} _model)
  list(GET VELMORA_MODEL_KEYS ${_index} _pair)
  string(REPLACE "|" ";" _fields "${_pair}")
  list(GET _fields 0 _name)
  string(TOLOWER "${VELMORA_DIGEST_${_model}}" _digest)
  if(NOT _digest MATCHES "^([0-9a-f]{64}|standin|)$")
    message(FATAL_ERROR "VELMORA_DIGEST_${_model} is \"${VELMORA_DIGEST_${_model}}\": expected 64 "
                        "hexadecimal characters, standin, or nothing")
  endif()
  list(APPEND VELMORA_MODEL_DIGESTS "${_name}|${_digest}")
endforeach()
