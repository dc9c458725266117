#!/usr/bin/env python3
"""Builds the user manual: joins the chapter files of docs/manual into one HTML document with a
title page and a table of contents, and has the headless office program turn it into a PDF.

    build_manual.py SOURCE_DIR OUTPUT_PDF WORK_DIR [--html-only]

The chapters are the files NN-*.html of SOURCE_DIR in name order; each is an HTML fragment that
opens with its <h1>. Pictures are named relative to SOURCE_DIR (img/...). The office program runs
with a profile of its own in WORK_DIR, so several builds can convert at the same time.
"""
import html
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile

# Widest picture on the page, in CSS pixels (96 per inch): the text width of an A4 page.
MAX_WIDTH = 640

STYLE = """
@page { size: 210mm 297mm; margin: 18mm 18mm 18mm 18mm; }
body { font-family: "Noto Sans CJK JP", sans-serif; font-size: 10pt; line-height: 1.45; }
h1 { font-size: 17pt; page-break-before: always; border-bottom: 2px solid #335; margin-top: 0; }
h2 { font-size: 13pt; margin-top: 14pt; border-left: 5px solid #557; padding-left: 4pt; }
h3 { font-size: 11pt; margin-top: 10pt; }
table { border-collapse: collapse; margin: 4pt 0; }
th, td { border: 1px solid #888; padding: 2pt 4pt; vertical-align: top; font-size: 9pt; }
th { background: #e4e8f0; }
p.figure { text-align: center; margin: 6pt 0 2pt 0; }
p.caption { text-align: center; font-size: 9pt; margin: 0 0 8pt 0; }
p.formula { margin-left: 16pt; font-family: "Noto Serif CJK JP", serif; }
p.note { border: 1px solid #aaa; background: #f6f6f0; padding: 4pt; }
.key { font-family: "Noto Sans Mono CJK JP", monospace; }
"""


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def chapters(source):
    names = sorted(n for n in os.listdir(source) if re.match(r"\d\d-.*\.html$", n))
    if not names:
        raise SystemExit(f"{source}: no chapter files (NN-*.html)")
    return [os.path.join(source, n) for n in names]


def place_pictures(text, source, name):
    """Gives every <img> its file's absolute path and a width that fits the page."""

    def repl(m):
        attrs = m.group(1)
        src = re.search(r'src="([^"]+)"', attrs)
        if not src:
            raise SystemExit(f"{name}: <img> without src")
        path = os.path.join(source, src.group(1))
        if not os.path.isfile(path):
            raise SystemExit(f"{name}: picture {src.group(1)} is missing")
        w, h = png_size(path)
        scale = min(1.0, MAX_WIDTH / w)
        attrs = re.sub(r'\s*(src|width|height)="[^"]*"', "", attrs)
        return '<img src="%s" width="%d" height="%d"%s>' % (
            html.escape(path), round(w * scale), round(h * scale), attrs)

    return re.sub(r"<img\b([^>]*)>", repl, text)


def build_html(source):
    parts, toc = [], []
    for index, path in enumerate(chapters(source)):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        name = os.path.basename(path)
        counter = [0]

        def anchor(m):
            level, attrs, title = m.group(1), m.group(2), m.group(3)
            counter[0] += 1
            ident = "c%d_%d" % (index, counter[0])
            plain = re.sub(r"<[^>]+>", "", title)
            toc.append((level, ident, plain))
            return '<h%s id="%s"%s>%s</h%s>' % (level, ident, attrs, title, level)

        text = re.sub(r"<h([12])([^>]*)>(.*?)</h\1>", anchor, text, flags=re.S)
        if not re.match(r"\s*<h1", text):
            raise SystemExit(f"{name}: a chapter opens with its <h1>")
        parts.append(place_pictures(text, source, name))
    with open(os.path.join(source, "title.html"), encoding="utf-8") as f:
        title = f.read()
    lines = ['<h1 id="toc">目次</h1>']
    for level, ident, plain in toc:
        indent = "" if level == "1" else "&#12288;&#12288;"
        weight = ' style="font-weight:bold; margin-top:6pt"' if level == "1" else ""
        lines.append('<p%s>%s<a href="#%s">%s</a></p>' % (weight, indent, ident, html.escape(plain)))
    return ("<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
            "<title>Kalvex7 取り扱い説明書</title><style>%s</style></head><body>\n%s\n%s\n%s\n</body></html>\n"
            % (STYLE, title, "\n".join(lines), "\n".join(parts)))


def convert(html_path, work, output):
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        raise SystemExit("soffice (LibreOffice) is needed to build the manual")
    profile = os.path.join(work, "office-profile")
    outdir = tempfile.mkdtemp(dir=work)
    cmd = [office, "-env:UserInstallation=" + pathlib.Path(profile).as_uri(), "--headless", "--norestore",
           "--convert-to", "pdf:writer_web_pdf_Export", "--outdir", outdir, html_path]
    try:
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    except subprocess.TimeoutExpired:
        raise SystemExit("soffice did not finish the manual within 10 minutes")
    pdf = os.path.join(outdir, os.path.splitext(os.path.basename(html_path))[0] + ".pdf")
    if run.returncode != 0 or not os.path.isfile(pdf):
        sys.stderr.write(run.stdout.decode("utf-8", "replace"))
        raise SystemExit("soffice could not convert the manual")
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    os.replace(pdf, output)
    shutil.rmtree(outdir, ignore_errors=True)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 3:
        raise SystemExit(__doc__)
    source, output, work = (os.path.abspath(a) for a in args)
    os.makedirs(work, exist_ok=True)
    html_path = os.path.join(work, "manual.html")
    with open(html_path, "w", encoding="utf-8") as f:
        f.write(build_html(source))
    if "--html-only" not in sys.argv:
        convert(html_path, work, output)


if __name__ == "__main__":
    main()
