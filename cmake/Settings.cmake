# Build settings: the maker's facts that the bundle and the code read. Each has one place here and
# one place in code (the generated Info.plist or BuildSettings.h).

set(PORVALIS_SITE_DOMAIN "quellmark.example" CACHE STRING
    "The maker's site domain (lower-case host name); every site URL derives from it")
set(PORVALIS_ID_PREFIX "com.quellmark." CACHE STRING
    "The maker's reverse-domain prefix: every identifier of the box's apps begins with it")
set(PORVALIS_FAMILY_ID "${PORVALIS_ID_PREFIX}kestrin" CACHE STRING
    "The family's identifier: its apps' bundle identifiers and its app group continue it")
set(PORVALIS_BUNDLE_ID "${PORVALIS_FAMILY_ID}.porvalis" CACHE STRING "CFBundleIdentifier")
set(PORVALIS_FORMER_BUNDLE_ID "${PORVALIS_FAMILY_ID}.glimmet" CACHE STRING
    "The hub's former bundle identifier, whose files and settings are carried over at start")
set(PORVALIS_SHORT_VERSION "${PROJECT_VERSION}" CACHE STRING "CFBundleShortVersionString")
set(PORVALIS_BUILD "1" CACHE STRING "CFBundleVersion")
set(PORVALIS_SUPPORT_EMAIL "support@${PORVALIS_SITE_DOMAIN}" CACHE STRING "KSSupportEmail")
set(PORVALIS_MAKER "Quellmark" CACHE STRING "The maker's company name, shown in English everywhere")
set(PORVALIS_BOX_NAME "Quellmark Box" CACHE STRING "KSBoxName")
set(PORVALIS_BOX_COUNT "12" CACHE STRING "KSBoxCount")
set(PORVALIS_SITE_URL "https://${PORVALIS_SITE_DOMAIN}/" CACHE STRING "KSSiteURL")
set(PORVALIS_CATALOG_URL "https://${PORVALIS_SITE_DOMAIN}/porvalis/catalog.json" CACHE STRING "KSCatalogURL")
set(PORVALIS_BOX_APPS_URL "https://${PORVALIS_SITE_DOMAIN}/box/apps.json" CACHE STRING "KSBoxAppsURL")
set(PORVALIS_PAGE_URL "https://${PORVALIS_SITE_DOMAIN}/porvalis/" CACHE STRING "KSPorvalisURL")
set(PORVALIS_FEED_URL "https://${PORVALIS_SITE_DOMAIN}/porvalis/appcast.xml" CACHE STRING "SUFeedURL")
set(PORVALIS_PUBLIC_ED_KEY "" CACHE STRING "SUPublicEDKey: Base64 of the maker's Ed25519 public key")
set(PORVALIS_TEAM_ID "QUELLMARK0" CACHE STRING "The maker's ten-character signing team identifier")
set(PORVALIS_TRUST_ANCHORS "" CACHE FILEPATH
    "PEM file of the code-signing trust anchors copied into the bundle; none means every signature check fails")
set(PORVALIS_NOTARY_ANCHORS "" CACHE FILEPATH
    "PEM file of the notary's trust anchors copied into the bundle; none means no app counts as notarized")
set(PORVALIS_PLATFORM_VERSION "26.0.0" CACHE STRING
    "The system version the platform layer reports; catalog minimumOS values are compared with it")

string(LENGTH "${PORVALIS_TEAM_ID}" _team_length)
if(NOT _team_length EQUAL 10)
  message(FATAL_ERROR "PORVALIS_TEAM_ID must be ten characters, got '${PORVALIS_TEAM_ID}'")
endif()
