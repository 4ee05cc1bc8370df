#!/usr/bin/env bash
# Every --json output of the packer against the JSON Schema the package
# ships: verify, info and list over an installer of each stub, a bare
# package block, a damaged installer and a plain ZIP, each output checked
# against its command's part of the schema and against the whole.
# usage: json_schema_test.sh SFXKIT SCHEMA
set -euo pipefail
sfxkit=$1 schema=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/payload/App/docs"
printf 'hello\n' > "$work/payload/App/app.exe"
printf '说明\n' > "$work/payload/App/docs/说明.txt"
common=(--dir "$work/payload" --name 演示 --run 'App\app.exe' --kill app.exe --error-page https://example.com/help)
"$sfxkit" -q build "${common[@]}" --block-out "$work/block.bin"
installers=()
for arch in x86 x64; do
  if "$sfxkit" -q build "${common[@]}" --arch "$arch" -o "$work/setup-$arch.exe" \
    --cover-link "https://example.com/$arch" 2>"$work/build.err"; then
    installers+=("$work/setup-$arch.exe")
  elif "$sfxkit" --version | grep -q "^stub $arch: [0-9]"; then
    fail "the $arch installer could not be built: $(cat "$work/build.err")"
  fi
done
[ ${#installers[@]} -gt 0 ] || echo "note: this sfxkit carries no stub; installers left out"
# Damaged: a byte of the archive changed, so the integrity text differs.
cp "$work/block.bin" "$work/damaged.bin"
printf 'X' | dd of="$work/damaged.bin" bs=1 seek=200 conv=notrunc status=none
(cd "$work/payload" && zip -qr "$work/plain.zip" .)

checks=()
for file in "${installers[@]}" "$work/block.bin" "$work/damaged.bin"; do
  for command in verify info list; do checks+=("$command:$file"); done
done
checks+=("list:$work/plain.zip")
# A file that is not there still answers in JSON.
for command in verify info list; do checks+=("$command:$work/missing.exe"); done
checked=""
for check in "${checks[@]}"; do
  command=${check%%:*} file=${check#*:}
  "$sfxkit" "$command" --json "$file" > "$work/out.json" 2>/dev/null || true
  # Every answer, a refusal too, is one JSON object.
  [ -s "$work/out.json" ] || fail "$command --json $(basename "$file") printed no JSON"
  /usr/bin/python3 - "$schema" "$command" "$work/out.json" <<'PY' || fail "$command --json $(basename "$file")"
import json, sys
import jsonschema
schema_file, command, output = sys.argv[1:]
schema = json.load(open(schema_file, encoding="utf-8"))
jsonschema.Draft7Validator.check_schema(schema)
document = json.load(open(output, encoding="utf-8"))
part = dict(schema, oneOf=[{"$ref": "#/definitions/" + command}, {"$ref": "#/definitions/refused"}])
for against in (part, schema):
    errors = list(jsonschema.Draft7Validator(against).iter_errors(document))
    for e in errors:
        print("%s: %s at %s" % (command, e.message, "/".join(map(str, e.absolute_path))))
    if errors:
        sys.exit(1)
PY
  echo "ok: $command --json $(basename "$file")"
  checked+=" $command"
done
for command in verify info list; do
  grep -qw "$command" <<<"$checked" || fail "no output of $command --json was checked"
done

# The schema knows what it must: a field the packer does not print is
# refused, so the schema cannot drift from the outputs unnoticed.
"$sfxkit" info --json "$work/block.bin" | python3 -c 'import json,sys; d=json.load(sys.stdin); d["extra"]=1; print(json.dumps(d))' > "$work/extra.json"
# Exit 1 only for the schema's refusal: any other error is a failure too.
code=0
/usr/bin/python3 - "$schema" "$work/extra.json" <<'PY' || code=$?
import json, sys
import jsonschema
try:
    jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])))
except jsonschema.ValidationError:
    sys.exit(1)
PY
[ "$code" = 1 ] || fail "the schema takes a field info does not print (check exited $code)"
echo "schema ok"
