"""The bonus and team-screen templates of scripts/make-content: the bonus bar, the legendary
window, the destroy control of a place, the button that brings the bar back, the team screen and
the message notice. Each is its own template under Ui/; the main scene places them and wires what
lies outside them (places, windows on other screens) through overrides.

h: the make-content module, for its template helpers and the roster.
"""

import json
import pathlib

BAR, WINDOW, DESTROY, BAR_BUTTON, TEAM, NOTICE = ("Ui/BonusBar", "Ui/LegendaryWindow", "Ui/DestroyControl",
                                                   "Ui/BonusBarButton", "Ui/TeamScreen", "Ui/Notice")
# Store keys of the four counts; the destroy controls of every place share theirs.
KEYS = {"EvolveTile": "BonusEvolve", "Switch": "BonusSwitch", "Legendary": "BonusLegendary",
        "DestroyCreatedDino": "BonusDestroy"}
FREE_USES = 2  # uses granted on a bonus's first start
# Every text these templates show, and the messages the game says, by key in one table (defaults
# in English), so they are translated in one place.
MESSAGES = "Texts/Messages.json"


_TEXTS = json.loads((pathlib.Path(__file__).resolve().parent.parent / "resources" / MESSAGES).read_text(encoding="utf-8"))


def T(key):
    return _TEXTS[key]
GOLD, GOLD_STROKE = "#FFF6D0", "#FFD24A"


def count_badge(h, anchor, pos, size, font):
    return h.node("Badge", [h.rect(anchor, pos, size), h.comp("Image", sprite="Sprites/Ui/PillOrange", preserveAspect=False)],
                  [h.node("tNb", [h.stretch(), h.text("0", font, translate=False)])])


def reward_button(h, anchor, pos, size, font, active=None):
    """A rewarded advertisement for three more uses."""
    return h.node("bReward", [h.rect(anchor, pos, size), h.image("Sprites/Ui/ButtonReward"), h.comp("Button")],
                  [h.node("Plus", [h.rect((0.5, 0), (0, 2), (size[0], font + 6), (0.5, 0)), h.text(T("MoreUses"), font, translate=False)])], active=active)


def bonus_card(h, name, sprite, x, extra=(), reward_active=None):
    return h.node(name, [h.rect(h.CENTER, (x, -20), (190, 190))], [
        h.node("bUse", [h.stretch(), h.image(sprite), h.comp("Button")]),
        count_badge(h, (1, 1), (10, 10), (96, 70), 50),
        reward_button(h, (1, 0), (10, 0), (104, 104), 36, reward_active),
    ] + list(extra))


def bonus_fields(name, path):
    return dict(firstStartNb=FREE_USES, bonusDataName=KEYS[name], bUse={"node": f"{path}/bUse", "component": "Button"},
                bReward={"node": f"{path}/bReward", "component": "Button"},
                tNb={"node": f"{path}/Badge/tNb", "component": "Text"})


def bonus_bar(h):
    """The bar of the evolve, switch and legendary bonuses (the game screen's bannerBonuses)."""
    legendary_extra = [
        h.node("Crest", [h.rect((0, 1), (-20, 20), (112, 112), (0, 1)), h.image("Sprites/Ui/Place")], [
            h.node("iconLegendary", [h.stretch(), h.image(h.KINDS[h.LEGENDARY_CHOICE]["sprite"])])]),
        h.node("bLegendary", [h.rect((0.5, 0), (0, -20), (200, 76)), h.comp("Image", sprite="Sprites/Ui/PillBlue", preserveAspect=False),
                              h.comp("Button")], [h.label(T("Choose"), 34)], active=False),
    ]
    cards = [bonus_card(h, "EvolveTile", "Sprites/Ui/BonusEvolve", -330),
             bonus_card(h, "Switch", "Sprites/Ui/BonusSwitch", 0),
             bonus_card(h, "Legendary", "Sprites/Ui/BonusLegendary", 330, legendary_extra, reward_active=False)]
    for card in cards:
        name = card["name"]
        fields = bonus_fields(name, name)
        if name == "Legendary":
            fields.update(gold=GOLD, goldStroke=GOLD_STROKE,
                          iconLegendary={"node": "Legendary/Crest/iconLegendary", "component": "Image"},
                          bLegendary={"node": "Legendary/bLegendary", "component": "Button"})
        card["components"].append(h.comp(name, **fields))
    return h.node("bannerBonuses", [h.rect(h.BOTTOM, (0, h.BONUS_BAR_Y), (1120, 300)), h.panel()], [
        h.node("Title", [h.rect(h.TOP, (0, -42), (420, 64)), h.comp("Image", sprite="Sprites/Ui/PillOrange", preserveAspect=False)],
               [h.label(T("Bonuses"), 38)]),
    ] + cards)


def legendary_window(h):
    """The window in which the legendary dinosaur is chosen (the game screen's popupLegendary)."""
    legendaries = [k for k in h.ROSTER["kinds"] if k["legendary"]]
    choices = []
    for j, k in enumerate(legendaries):
        x = (j - (len(legendaries) - 1) / 2) * 255
        path = f"Choice{k['id']}"
        choices.append(h.node(path, [
            h.rect(h.CENTER, (x, -50), (235, 330)), h.comp("Image", sprite="Sprites/Ui/Place", color=[1, 1, 1, 0.6]),
            h.comp("LegendaryButton", monster=h.res(f"Monsters/Monster{k['id']}"), monsterName=k["name"],
                   bChoose={"node": f"{path}/bChoose", "component": "Button"},
                   bUnlock={"node": f"{path}/bUnlock", "component": "Button"})], [
            h.node("Icon", [h.rect(h.TOP, (0, -100), (170, 170)), h.image(k["sprite"])]),
            h.node("Name", [h.rect(h.BOTTOM, (0, 105), (240, 50)), h.text(k["name"], 32, translate=False, **h.ON_LIGHT)]),
            h.button("bChoose", "Sprites/Ui/PillGreen", h.BOTTOM, (0, 45), (205, 70), children=[h.label(T("Choose"), 34)]),
            h.button("bUnlock", "Sprites/Ui/PillBlue", h.BOTTOM, (0, 45), (205, 70), active=False,
                     children=[h.label(T("Locked"), 34)]),
        ]))
    # A window: a touch anywhere on it stays with it, never reaching the board below.
    return h.node("popupLegendary", [h.rect(h.CENTER, (0, -80), (1120, 640)), h.panel(),
                                     h.comp("Button", interactable=False)], [
        h.node("Title", [h.rect(h.TOP, (0, -75), (900, 80)), h.text(T("ChooseLegendary"), 54, **h.ON_LIGHT)]),
        h.button("bClose", "Sprites/Ui/ButtonClose", (1, 1), (-30, -30), (110, 110)),
    ] + choices, active=False)


def destroy_control(h):
    """The destroy bonus under one place, in the places' world-space canvas (units, not pixels)."""
    size = h.CONTROL_SIZE
    return h.node("Destroy", [h.rect(size=[size, size])], [
        h.node("bUse", [h.stretch(), h.image("Sprites/Ui/ButtonDestroy"), h.comp("Button")]),
        h.node("bReward", [h.stretch(), h.image("Sprites/Ui/ButtonReward"), h.comp("Button")], active=False),
        # As large on screen as the other bonuses' counts.
        h.node("Badge", [h.rect((1, 1), (0.14, 0.1), (0.38, 0.28), (1, 1)),
                         h.comp("Image", sprite="Sprites/Ui/PillOrange", preserveAspect=False)],
               [h.node("tNb", [h.stretch(), h.text("0", 0.22, translate=False)])]),
    ])


def destroy_fields():
    return dict(bonus_fields("DestroyCreatedDino", ""), tNb={"node": "Badge/tNb", "component": "Text"},
                bUse={"node": "bUse", "component": "Button"}, bReward={"node": "bReward", "component": "Button"})


def destroy_node(h, i, place_path, pos):
    """Destroy control i in the scene: the template, placed under its place, wired to it."""
    return h.node(f"Destroy{i}", [h.rect(pos=pos, size=[h.CONTROL_SIZE, h.CONTROL_SIZE]),
                                  h.comp("DestroyCreatedDino", place={"node": place_path}), h.upright()],
                  template=DESTROY, active=False)


def bar_button(h):
    """Brings the bonus bar back once a placement has closed it."""
    return h.node("BonusBarButton", [h.rect(h.BOTTOM, (0, h.BANNER_ROOM + 120), (10, 10)),
                                     h.comp("BonusBarButton", bOpen={"node": "bOpen", "component": "Button"})], [
        h.node("bOpen", [h.rect(h.CENTER, (0, 0), (380, 120)), h.comp("Image", sprite="Sprites/Ui/PillOrange", preserveAspect=False),
                         h.comp("Button")], [h.label(T("Bonuses"), 48)], active=False),
    ])


TEAM_CELL, TEAM_ICON = 165, 140


def team_screen(h, slots):
    """The team screen: the saved team's slots, then every kind to choose from (met ones in
    colour), one column per chain and the legendary row, on a card over a dimmed screen."""
    kinds = h.ROSTER["kinds"]
    chains = sorted({k["chain"] for k in kinds if not k["legendary"]})
    legendaries = [k for k in kinds if k["legendary"]]
    card = "Panel/Card"
    slot_nodes = []
    for i in range(slots):
        path = f"{card}/Slot{i}"
        x = (i - (slots - 1) / 2) * 250
        slot_nodes.append(h.node(f"Slot{i}", [h.rect(h.TOP, (x, -300), (210, 210)),
                                              h.comp("Image", sprite="Sprites/Ui/Place"), h.comp("Button"),
                                              h.comp("BMonsterTeam", bSelect={"node": path, "component": "Button"},
                                                     index=i, img={"node": f"{path}/img", "component": "Image"},
                                                     selector={"node": f"{path}/selector"})], [
            h.node("selector", [h.comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[-24, -24],
                                       offsetMax=[24, 24]), h.comp("Image", sprite="Sprites/Ui/PlaceHighlight", preserveAspect=False)],
                   active=False),
            h.node("img", [h.rect(h.CENTER, (0, 0), (180, 180)), h.image(None)]),
        ]))
    top = -600
    choices = []
    for k in kinds:
        if k["legendary"]:
            j = legendaries.index(k)
            x, y = (j - (len(legendaries) - 1) / 2) * TEAM_CELL, top - 3 * TEAM_CELL - 100
        else:
            x, y = (chains.index(k["chain"]) - (len(chains) - 1) / 2) * TEAM_CELL, top - k["stage"] * TEAM_CELL
        path = f"{card}/Kind{k['id']}"
        choices.append(h.node(f"Kind{k['id']}", [
            h.rect(h.TOP, (x, y), (TEAM_ICON, TEAM_ICON)), h.image(k["sprite"], shadow=True), h.comp("Button"),
            h.comp("MonsterDex", image={"node": path, "component": "Image"}, monster=h.res(f"Monsters/Monster{k['id']}")),
            h.comp("BMonsterChoice")]))
    fields = dict(bClose={"node": f"{card}/bClose", "component": "Button"}, panel={"node": "Panel"},
                  slots=[{"node": f"{card}/Slot{i}", "component": "BMonsterTeam"} for i in range(slots)],
                  choices=[{"node": f"{card}/Kind{k['id']}", "component": "BMonsterChoice"} for k in kinds])
    panel = h.node("Panel", [h.stretch()], [
        h.dimmer(0.55),
        h.node("Card", [h.rect(h.CENTER, (0, 40), (1160, 1420)), h.panel()], [
            h.node("Title", [h.rect(h.TOP, (0, -100), (900, 100)), h.text(T("YourTeam"), 72)]),
            # Inside the card's frame, with room for a second line.
            h.node("Hint", [h.rect(h.TOP, (0, -470), (860, 110)),
                            h.text(T("TeamHint"), 38, **h.ON_LIGHT)]),
            h.node("Legendary", [h.rect(h.TOP, (0, top - 3 * TEAM_CELL + 10), (900, 60)),
                                 h.text(T("Legendary"), 44, color="#7A4B22", outline=False)]),
            h.button("bClose", "Sprites/Ui/ButtonClose", (1, 1), (-40, -40), (130, 130)),
        ] + slot_nodes + choices),
    ], active=False)
    return h.node("Team", [h.stretch(), h.comp("TeamScreen", **fields)], [panel])


def notice(h):
    """Short messages over every screen."""
    return h.node("Notice", [h.stretch(), h.comp("Notice", panel={"node": "Panel"},
                                                 tMessage={"node": "Panel/tMessage", "component": "Text"})], [
        h.node("Panel", [h.rect(h.CENTER, (0, 260), (1060, 150)), h.comp("Image", sprite="Sprites/Ui/Panel",
                                                                         color=[0.12, 0.1, 0.08, 0.88])],
               [h.node("tMessage", [h.stretch(), h.text("", 46, translate=False)])], active=False),
    ])


def team_button(h):
    # Beside the play button, below the places.
    # The label keeps clear of the pill's rounded ends.
    label = h.node("Label", [h.comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                                    sizeDelta=[-100, -40], pivot=[0.5, 0.5]), h.text(T("Team"), 44)])
    return h.button("bTeam", "Sprites/Ui/PillGreen", (0.5, 0), (-390, 380), (300, 120), children=[label])


def write_templates(h):
    return [h.write(BAR, bonus_bar(h)), h.write(WINDOW, legendary_window(h)), h.write(BAR_BUTTON, bar_button(h)),
            h.write(DESTROY, dict(destroy_control(h), components=destroy_control(h)["components"] +
                                  [h.comp("DestroyCreatedDino", **destroy_fields())])),
            h.write(TEAM, team_screen(h, len(h.STARTING_TEAM))), h.write(NOTICE, notice(h))]
