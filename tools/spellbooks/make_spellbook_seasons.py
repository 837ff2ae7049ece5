#!/usr/bin/env python3
"""Writes the sample spell-book seasons into the global entities database.

Four-week seasons back to back from 1 January 2025 until the last one that starts in 2035, so
one season is always running in those years. Each has five prizes with step targets
50/100/150/200/250 (points counted from the previous prize), the main prize (index 4) a
dragon card, and 10/20/30 points per goal claimed in the main game, in a live event and on
an end-game day. Run it from anywhere; it replaces the "_seasonSpellBookData" array of
data/Archives/global/GlobalDatabase.json and keeps the rest of the file as it is.

    python3 tools/spellbooks/make_spellbook_seasons.py
"""
import datetime
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATABASE = ROOT / "data" / "Archives" / "global" / "GlobalDatabase.json"

FIRST_START = datetime.datetime(2025, 1, 1)
LAST_YEAR = 2035
SEASON_DAYS = 28
MAIN_PRIZE_INDEX = 4
# (currency id, amount, target points of this step)
PRIZES = [
    ("shrd_currency_hard", 10, 50),
    ("mg01_currency_soft", 500, 100),
    ("shrd_currency_hard", 25, 150),
    ("mg01_currency_soft", 2000, 200),
    ("mg01_card_character05", 1, 250),
]


def date_text(moment):
    # month/day/year hour:minute:second, read as UTC by the game.
    return f"{moment.month}/{moment.day}/{moment.year} {moment.hour}:{moment.minute:02d}:{moment.second:02d}"


def seasons():
    start = FIRST_START
    number = 1
    while start.year <= LAST_YEAR:
        end = start + datetime.timedelta(days=SEASON_DAYS)
        yield {
            "type": "SeasonSpellBookDataAsset",
            "_data": {
                "_id": f"spellbook_season_{number:03d}",
                "_title": "TXT_SPELLBOOK_SEASON_TITLE",
                "_description": "TXT_SPELLBOOK_SEASON_DESCRIPTION",
                "_start": date_text(start),
                "_end": date_text(end),
                "_mainGameValue": 10,
                "_eventValue": 20,
                "_lastDayValue": 30,
                "_mainPrizeIndex": MAIN_PRIZE_INDEX,
                "_prizes": [
                    {"_rewardId": currency, "_rewardCount": amount, "_currencyRewardId": "", "_targetAmount": target}
                    for currency, amount, target in PRIZES
                ],
            },
        }
        start = end
        number += 1


def main():
    document = json.loads(DATABASE.read_text(encoding="utf-8"))
    document["database"]["_seasonSpellBookData"] = list(seasons())
    DATABASE.write_text(json.dumps(document, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    print(f"wrote {len(document['database']['_seasonSpellBookData'])} seasons into {DATABASE.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
