# Settings of the build: what a release sets once and the code reads as constants.
set(VELMORA_PLUGIN_NAME "Velmora" CACHE STRING "Plug-in name (log folder, About box)")
set(VELMORA_SUPPORT_URL "https://velmora.example/support" CACHE STRING "Support page shown in the generic failure message")
set(VELMORA_DOCS_URL "https://velmora.example/docs" CACHE STRING "Documentation site named in the deprecated-model message")
set(VELMORA_STATS_URL "https://stats.velmora.example" CACHE STRING "Base address of the statistics endpoint")

configure_file("${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in"
               "${PROJECT_BINARY_DIR}/generated/BuildSettings.h" @ONLY)
