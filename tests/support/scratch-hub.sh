# Sourced by the scripts that start a built Porvalis.app: `scratch_hub APP_DIR` makes $scratch, a
# folder with the XDG folders of its own, and in it $scratch/Porvalis.app, a copy of the app whose
# site session sends every connection to a closed local port (so the shipped catalog is shown);
# sets $bundle_id. The caller removes $scratch.
scratch_hub() {
  scratch=$(mktemp -d)
  export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
         XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
  cp -a "$1" "$scratch/Porvalis.app"
  printf '{"connectTo": ["::127.0.0.1:9"]}\n' >"$scratch/Porvalis.app/Contents/Resources/SiteSession.json"
  bundle_id=$(sed -n '/<key>CFBundleIdentifier<\/key>/{n;s/.*<string>\(.*\)<\/string>.*/\1/p}' "$1/Contents/Info.plist")
}
