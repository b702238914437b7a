#!/usr/bin/env python3
"""How well falbrix-search finds the words of real PDF files.

Indexes each PDF file below a folder with falbrix-index (files ending in .pdf.gz are unpacked
first), then compares, for every word, the pages that falbrix-search finds for it with the pages
on which pdftotext shows it as a token: a run of letters and digits between other characters,
read in compatibility form (so a ligature reads as its letters). The agreement of a word is the
number of pages in both sets over the number in either (1.0: the same pages). Prints one line per
word, worst first, then the average and the lowest agreement.

Words are compared as a query spells them: lower case, accents dropped, umlauts and the sharp s
spelt out. Tokens with a letter that Windows-1252 lacks or that the query normalisation does not
keep (Greek, "œ", "ø", ...) cannot be typed as a query and are counted apart. Every word of two
characters or more is searched as "+word": a plain word form term must have three characters,
its sign counted.

usage: scripts/word-page-agreement.py PDF-FOLDER [--build DIR] [--shown N] [--sample N]
"""

import argparse
import concurrent.futures
import gzip
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

# Spelt out as the query normalisation spells them.
SPELT_OUT = {"ä": "ae", "ö": "oe", "ü": "ue", "ß": "ss"}
# Letters that the normalisation folds to a plain letter although Unicode does not decompose
# them.
FOLDED = {"ð": "d", "æ": "ae", "ø": "o", "š": "s", "ž": "z"}


def query_spelling(token):
    """The token as a query spells it, or None when no query can spell it."""
    spelt = []
    for c in token.lower():
        if "a" <= c <= "z" or "0" <= c <= "9":
            spelt.append(c)
        elif c in SPELT_OUT:
            spelt.append(SPELT_OUT[c])
        elif c in FOLDED:
            spelt.append(FOLDED[c])
        else:
            base = unicodedata.normalize("NFD", c)[0]
            try:
                c.encode("cp1252")
            except UnicodeEncodeError:
                return None
            if not ("a" <= base <= "z"):
                return None
            spelt.append(base)
    return "".join(spelt)


TOKEN = re.compile(r"[^\W_]+")


def token_pages(pdf):
    """word -> the 0-based pages where pdftotext shows it as a token; and the unspellable count."""
    text = subprocess.run(["pdftotext", "-q", "-enc", "UTF-8", pdf, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8", "replace")
    pages = {}
    unspellable = set()
    for page, page_text in enumerate(text.split("\f")):
        for token in TOKEN.findall(unicodedata.normalize("NFKC", page_text)):
            word = query_spelling(token)
            if word is None:
                unspellable.add(token)
            elif len(word) >= 2:
                pages.setdefault(word, set()).add(page)
    return pages, unspellable


def found_pages(search, collection, word):
    """The 0-based pages falbrix-search finds for the word in a collection of one document."""
    run = subprocess.run([search, "--tsv", "--", collection, "+" + word], capture_output=True,
                         text=True)
    if run.returncode not in (0, 1):
        raise RuntimeError("falbrix-search failed for %r: %s" % (word, run.stderr.strip()))
    pages = set()
    for line in run.stdout.splitlines():
        kind, _, page, _ = line.split("\t", 3)
        if kind == "H":
            pages.add(int(page) - 1)
    return pages


def copy_pdf(source, target):
    opener = gzip.open if source.endswith(".gz") else open
    with opener(source, "rb") as packed, open(target, "wb") as plain:
        shutil.copyfileobj(packed, plain)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="folder holding the PDF files (searched below too)")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"),
                        help="build folder with bin/falbrix-index (default: build)")
    parser.add_argument("--shown", type=int, default=40,
                        help="words listed, the worst first (default 40; -1: all)")
    parser.add_argument("--sample", type=int, default=0,
                        help="compare only this many words chosen at random (default: all)")
    arguments = parser.parse_args()

    index = os.path.join(arguments.build, "bin", "falbrix-index")
    search = os.path.join(arguments.build, "bin", "falbrix-search")
    pdfs = sorted(os.path.join(top, name) for top, _, names in os.walk(arguments.folder)
                  for name in names if name.lower().endswith((".pdf", ".pdf.gz")))
    if not pdfs:
        sys.exit("no PDF files below " + arguments.folder)

    expected = {}  # word -> {(document, page)}
    unspellable = set()
    jobs = []  # (document, collection folder)
    with tempfile.TemporaryDirectory(prefix="falbrix-agreement-") as scratch:
        for document, pdf in enumerate(pdfs):
            collection = os.path.join(scratch, str(document))
            os.mkdir(collection)
            copy_pdf(pdf, os.path.join(collection, "document.pdf"))
            subprocess.run([index, "--keep-going", collection], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            pages, lost = token_pages(os.path.join(collection, "document.pdf"))
            unspellable |= lost
            for word, on in pages.items():
                expected.setdefault(word, set()).update((document, page) for page in on)
            jobs.append((document, collection))

        words = sorted(expected)
        if arguments.sample and arguments.sample < len(words):
            words = sorted(random.Random(1).sample(words, arguments.sample))

        def search_everywhere(word):
            found = set()
            for document, collection in jobs:
                found.update((document, page) for page in found_pages(search, collection, word))
            return word, found

        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            found = dict(pool.map(search_everywhere, words))

    rows = []
    for word in words:
        both = len(expected[word] & found[word])
        either = len(expected[word] | found[word])
        rows.append((both / either, word, len(found[word]), len(expected[word]), both))
    rows.sort()
    shown = rows if arguments.shown < 0 else rows[:arguments.shown]
    print("%-8s %-28s %6s %6s %6s" % ("agrees", "word", "found", "token", "both"))
    for agreement, word, found_count, token_count, both in shown:
        print("%-8.3f %-28s %6d %6d %6d" % (agreement, word, found_count, token_count, both))
    average = sum(row[0] for row in rows) / len(rows)
    below = sum(1 for row in rows if row[0] < 0.9)
    print("%d PDF files, %d words compared (%d tokens no query can spell left out)"
          % (len(pdfs), len(rows), len(unspellable)))
    print("agreement: average %.4f, lowest %.3f (%s), %d words below 0.9"
          % (average, rows[0][0], rows[0][1], below))


if __name__ == "__main__":
    main()
