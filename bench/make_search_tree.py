#!/usr/bin/env python3
"""Makes the tree the search benchmarks crawl: about 500,000 folders and files whose names
mix case, digits and accented letters, a third of them holding "report" in some case, and
a few dozen holding the rare word "zephyrine". The same arguments always give the same tree.

usage: make_search_tree.py [TARGET] [ENTRIES]   (defaults: /tmp/tenvo-search-bench, 500000)
TARGET/tree is the tree, TARGET/paths.txt its paths one a line (the peer grep's input).
"""
import os
import random
import shutil
import sys

WORDS = ["notes", "Budget", "draft", "Invoice", "meeting", "Photo", "summary", "Plan",
         "minutes", "Letter", "contract", "Slides", "backup", "Agenda", "scan", "Résumé",
         "Übersicht", "Café", "naïve", "Señal", "Zürich", "Ångström", "Crème", "façade",
         "Projekt", "données", "year", "Q", "final", "v", "copy", "Data", "export", "old"]
REPORT = ["report", "Report", "REPORT", "Reports", "reporting", "Annual-Report",
          "quarterly_report", "(report)", "sales.report", "myreport"]
EXTS = [".pdf", ".txt", ".docx", ".xlsx", ".png", ".jpg", ".md", ".csv", ".key", ""]


def name(rng, serial, is_folder):
    parts = [rng.choice(WORDS) for _ in range(rng.randint(1, 1 if is_folder else 3))]
    if rng.random() < (0.1 if is_folder else 0.35):
        parts.insert(rng.randint(0, len(parts)), rng.choice(REPORT))
    if serial % 10000 == 17:
        parts.insert(0, "Zephyrine")
    parts.append(str(rng.randint(1, 2030)))
    return rng.choice([" ", "-", "_", " "]).join(parts)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else "/tmp/tenvo-search-bench"
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 500000
    rng = random.Random(20261216)
    tree = os.path.join(target, "tree")
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(tree)
    paths = [tree]
    made = 0
    # Shallow folders hold many subfolders and deep ones mostly files, as in a home folder.
    folder_odds = [0.5, 0.4, 0.25, 0.12, 0.06, 0.0]
    folders = [(tree, 0)]
    while folders and made < total:
        folder, depth = folders.pop(rng.randrange(len(folders)))
        used = set()
        for _ in range(rng.randint(3, 60)):
            if made >= total:
                break
            is_folder = rng.random() < folder_odds[min(depth, len(folder_odds) - 1)]
            base = name(rng, made, is_folder)
            entry = base if is_folder else base + rng.choice(EXTS)
            if entry in used:
                continue
            used.add(entry)
            path = os.path.join(folder, entry)
            made += 1
            paths.append(path)
            if is_folder:
                os.mkdir(path)
                folders.append((path, depth + 1))
            else:
                open(path, "w").close()
        # Hidden items are skipped by every crawler; a few make sure of it.
        if rng.random() < 0.02:
            os.mkdir(os.path.join(folder, ".cache"))
            open(os.path.join(folder, ".cache", "report.bin"), "w").close()
    with open(os.path.join(target, "paths.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(paths) + "\n")
    print(f"{made} entries under {tree}")


if __name__ == "__main__":
    main()
