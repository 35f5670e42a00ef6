"""A user's script, checked by mypy --strict against the installed stubs."""

import orvalen

lines: tuple[str, ...] | None = orvalen.lookup("ny")
found: tuple[str, ...] = orvalen.search("boston")
text: str = orvalen.answer("212")
for key, entry_lines in orvalen.entries():
    print(key, len(entry_lines))
print(orvalen.__version__, lines, found, text)
for record in orvalen.find("646", source="today"):
    zones: tuple[str, ...] = record.time_zones
    country: str | None = record.country
    print(record.line, record.source, record.region, country, zones)
    fields: dict[str, object] = record._asdict()
    code, place, line, kind, found_by, marks, source, region, _, time_zones = record
    print(fields, code, place, line, kind, found_by, marks, source, region, time_zones, record._replace(code="917"))
columns: dict[str, list[object]] = orvalen.find_all(iter(["212", "boston"]), source="directory", every=True)
print(columns["position"], orvalen.find_all(("+44 20 7946 0958",))["time_zone"])
