# The configuration of a bus of a run's own: write_bus_config [--any-user]
# FILE TYPE SERVICEDIR writes it to FILE, for a bus of TYPE (session,
# system or accessibility) that listens in /tmp and starts the services of
# SERVICEDIR, where any connection may own any name, send anywhere and
# eavesdrop. With --any-user any user may connect to it, not only the one
# who starts it.
# Sourcing only defines it.
write_bus_config() {
  local any_user=0
  if [[ "$1" == --any-user ]]; then
    any_user=1
    shift
  fi
  local file=$1 type=$2 services=$3
  {
    cat <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$type</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
CONF
    if ((any_user)); then echo '    <allow user="*"/>'; fi
    cat <<'CONF'
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  } >"$file"
}
