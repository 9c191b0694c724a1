"""Writes the screens between the levels: the store (UI/ShopUI), the chest screen with its
skin prize panel (UI/BoxUI), the skin screen (UI/SkinUI) and the parts the skin screen builds
its pages from (UI/SkinItems, UI/SkinItem, UI/DarkImg), with the chest's and the skin
screen's animator controllers. Run it with scripts/make-content, or alone:
python3 assets/prefabs/UI/make_screens.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import (component, controller, curve, load_table, rect, state, ui,  # noqa: E402
                            write)

PLUM, WHITE, ROSE, GOLD = "#3B2A3F", "#FFFFFF", "#E86A92", "#F2C14E"
FULL = rect((0, 0), (1, 1))


def image(sprite=None, sliced=False, colour=None, hit=False, **more):
    c = component("Image")
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if colour:
        c["color"] = colour
    if not hit:
        c["raycastTarget"] = False
    c.update(more)
    return c


def text(words, size, colour=PLUM, align="MiddleCenter", bold=True, wrap=True):
    """A label in the translation table's English; a Chinese player reads its Chinese."""
    t = component("Text", text=words, fontSize=size, color=colour, alignment=align, bold=bold,
                  raycastTarget=False)
    if not wrap:
        t["wrap"] = False
    return [t, component("UIText", CNFontSize=size, ENFontSize=size)]


def label(name, words, size, transform, colour=PLUM, **kw):
    return ui(name, transform, text(words, size, colour, **kw))


def at(anchor, pos, size, pivot=None):
    """A rect anchored at one point of its parent."""
    return rect(anchor, anchor, pos, size, pivot or anchor)


def button(name, transform, sprite, children=None, sliced=True):
    return ui(name, transform, [image(sprite, sliced, hit=True), component("Button")], children)


def ribbon(words, transform):
    return ui("Title", transform, [image("Sprites/UI/RibbonRose")], [
        label("Text", words, 64, rect((0, 0), (1, 1), (0, 14), (-120, -60)), WHITE,
              wrap=False)])


def back_button():
    return button("CloseBtn", at((0, 1), (48, -56), (144, 152)), "Sprites/UI/BtnBack",
                  sliced=False)


def screen(name, controller_name, fields, children):
    return ui(name, FULL, [component("CanvasGroup"),
                           component("Animator", controller=controller_name),
                           component(name, **fields)], children)


# ---------------------------------------------------------------- the store
SHOP_ICONS = ["Sprites/Shop/Desk", "Sprites/Shop/Furniture", "Sprites/Shop/Decor"]
CARD_W, CARD_H, CARD_GAP = 300, 470, 22


def shop_card(k, name):
    path = "Panel/Items/Item%d" % k
    card = button("Item%d" % k, at((0.5, 0), ((k - 1) * (CARD_W + CARD_GAP), 36), (CARD_W, CARD_H),
                                   (0.5, 0)), "Sprites/UI/PanelWhite", children=[
        ui("Icon", at((0.5, 1), (0, -20), (170, 170), (0.5, 1)), [image(SHOP_ICONS[k])]),
        label("Name", name, 34, at((0.5, 1), (0, -198), (284, 84), (0.5, 1))),
        label("Lv", "LV.1", 40, at((0.5, 1), (0, -284), (284, 52), (0.5, 1)), ROSE, wrap=False),
        ui("Labels", at((0.5, 0), (0, 22), (264, 104), (0.5, 0)), children=[
            ui("Price", FULL, [image("Sprites/UI/ButtonGold", True)], [
                ui("Coin", at((0, 0.5), (14, 4), (70, 70), (0, 0.5)), [image("Sprites/UI/Coin")]),
                label("Cost", "0", 44, rect((0, 0), (1, 1), (36, 4), (-96, 0)), WHITE,
                      wrap=False)]),
            ui("Video", FULL, [image("Sprites/UI/ButtonMint", True)], [
                ui("Icon", at((0, 0.5), (14, 4), (70, 70), (0, 0.5)),
                   [image("Sprites/UI/IconVideo")]),
                label("Free", "Free", 40, rect((0, 0), (1, 1), (36, 4), (-96, 0)), WHITE,
                      wrap=False)], active=False),
            ui("Max", FULL, [image("Sprites/UI/ButtonGrey", True)], [
                label("Text", "MAX", 44, rect((0, 0), (1, 1), (0, 4), (0, 0)), WHITE,
                      wrap=False)], active=False),
        ]),
    ])
    item = {"id": k, "lvText": path + "/Lv", "itemBtn": path, "costText": path + "/Labels/Price/Cost",
            "labels": [path + "/Labels/Price", path + "/Labels/Video", path + "/Labels/Max"]}
    return card, item


def shop_screen():
    cards, items = zip(*[shop_card(k, row["Name"]) for k, row in enumerate(load_table("Shop"))])
    panel = ui("Panel", rect((0, 0), (1, 0), (0, 48), (-96, 640), (0.5, 0)),
               [image("Sprites/UI/PanelCream", True, hit=True)], [
        ribbon("Store", at((0.5, 1), (0, 6), (600, 164), (0.5, 0.5))),
        ui("Items", FULL, children=list(cards)),
    ])
    return screen("ShopUI", "UI/ScreenFade", {"closeBtn": "CloseBtn", "shopItems": list(items)},
                  [back_button(), panel])


# ---------------------------------------------------------------- the chests
CHEST_CONTROLLER = controller("Enter", [
    state("Enter", 0.45, [
        curve("", "localScale", [(0, [0.3, 0.3, 1]), (0.3, [1.08, 1.08, 1]), (0.45, [1, 1, 1])],
              "OutQuad"),
        curve("Closed", "active", [(0, 1)], "Linear"),
        curve("Opened", "active", [(0, 0)], "Linear"),
    ]),
    # A shake, a squash, the lid flies up.
    state("Open", 1.2, [
        curve("", "localEulerAngles", [(0, [0, 0, 0]), (0.1, [0, 0, 8]), (0.2, [0, 0, -8]),
                                       (0.3, [0, 0, 8]), (0.4, [0, 0, -6]), (0.5, [0, 0, 0])],
              "InOutSine"),
        curve("", "localScale", [(0, [1, 1, 1]), (0.5, [1.1, 0.9, 1]), (0.7, [0.92, 1.12, 1]),
                                 (0.9, [1.05, 1.05, 1]), (1.2, [1, 1, 1])], "OutQuad"),
        curve("Closed", "active", [(0, 1), (0.7, 0)], "Linear"),
        curve("Opened", "active", [(0, 0), (0.7, 1)], "Linear"),
    ]),
])
CHEST_CELL, CHEST_GAP = 270, 36


def chest(k):
    row, col = divmod(k, 3)
    step = CHEST_CELL + CHEST_GAP
    return ui("Box%d" % k, at((0.5, 0.5), ((col - 1) * step, -200 - (row - 1) * step),
                              (CHEST_CELL, CHEST_CELL)),
              [image(colour=[1, 1, 1, 0], hit=True), component("Button")], [
        # 0: the chest itself, 1: the prize, 2: the opening glow, 3: the prize count.
        ui("Chest", FULL, [component("Animator", controller="UI/ChestOpen")], [
            ui("Closed", rect((0, 0), (1, 1), (0, 0), (-20, -20)),
               [image("Sprites/UI/ChestClosed", preserveAspect=True)]),
            ui("Opened", rect((0, 0), (1, 1), (0, 0), (-20, -20)),
               [image("Sprites/UI/ChestOpen", preserveAspect=True)], active=False),
        ]),
        ui("Prize", at((0.5, 0.5), (0, 16), (170, 170)), [image(preserveAspect=True)],
           active=False),
        ui("Effect", FULL, children=[
            ui("Rays", at((0.5, 0.5), (0, 16), (330, 330)),
               [image("Sprites/Fx/Rays", colour=[1.0, 0.88, 0.55, 0.8]),
                component("Animator", controller="UI/LightSpin")]),
            ui("Glow", at((0.5, 0.5), (0, 16), (260, 260)),
               [image("Sprites/Fx/Glow", colour=[1.0, 0.95, 0.75, 0.9])]),
        ], active=False),
        label("Count", "X 0", 44, at((0.5, 0), (0, 4), (260, 60), (0.5, 0)), PLUM, wrap=False),
    ])


def modal(name, children, active=False, comps=None):
    """A full-screen panel that dims and blocks what lies below."""
    return ui(name, FULL, (comps or []), [
        ui("Dim", FULL, [image(colour=[0.23, 0.16, 0.25, 0.6], hit=True)])] + children,
              active=active)


def unlock_panel():
    board = ui("Board", at((0.5, 0.5), (0, 0), (800, 860)), [image("Sprites/UI/PanelCream", True)],
               [
        ribbon("New skin!", at((0.5, 1), (0, 10), (640, 168), (0.5, 0.5))),
        ui("Rays", at((0.5, 0.5), (0, 60), (560, 560)),
           [image("Sprites/Fx/Rays", colour=[1.0, 0.85, 0.5, 0.7]),
            component("Animator", controller="UI/LightSpin")]),
        ui("Item", at((0.5, 0.5), (0, 60), (340, 340)), [image(preserveAspect=True)]),
        button("GetBtn", at((0.5, 0), (0, 56), (460, 150), (0.5, 0)), "Sprites/UI/ButtonRose",
               [label("Label", "Get", 56, FULL, WHITE, wrap=False)]),
    ])
    return modal("UnlockPanel", [board], active=True,
                 comps=[component("UnlockPanel", itemImg="UnlockPanel/Board/Item",
                                      getBtn="UnlockPanel/Board/GetBtn")])


def watch_panel():
    board = ui("Board", at((0.5, 0.5), (0, 0), (820, 700)), [image("Sprites/UI/PanelCream", True)],
               [
        ui("Icon", at((0.5, 1), (0, -50), (150, 150), (0.5, 1)), [image("Sprites/UI/Key")]),
        label("Text", "Watch a video for 2 keys", 48, at((0.5, 1), (0, -216), (720, 110), (0.5, 1))),
        button("VideoBtn", at((0.5, 0), (0, 190), (520, 150), (0.5, 0)), "Sprites/UI/ButtonMint", [
            ui("Icon", at((0, 0.5), (30, 6), (90, 90), (0, 0.5)), [image("Sprites/UI/IconVideo")]),
            label("Label", "Watch video", 48, rect((0, 0), (1, 1), (50, 6), (-120, 0)), WHITE,
                  wrap=False)]),
        button("NoThanksBtn", at((0.5, 0), (0, 46), (400, 120), (0.5, 0)),
               "Sprites/UI/ButtonGrey",
               [label("Label", "No thanks", 44, rect((0, 0), (1, 1), (0, 4), (0, 0)), WHITE,
                      wrap=False)]),
    ])
    return modal("WatchPanel", [board])


def box_screen():
    keys = ui("Keys", at((0.5, 1), (0, -620), (420, 124), (0.5, 0.5)),
              [image("Sprites/UI/PillCream", True),
               component("HorizontalLayoutGroup", spacing=14, childAlignment="MiddleCenter",
                         padding=[20, 20, 8, 8], childControlWidth=False,
                         childControlHeight=False)],
              [ui("Key%d" % k, at((0, 0), (0, 0), (108, 108)), [image("Sprites/UI/KeyEmpty")])
               for k in range(3)])
    best = ui("Best", at((0.5, 1), (0, -352), (600, 190), (0.5, 1)),
              [image("Sprites/UI/PanelWhite", True)], [
        label("Label", "Best prize", 40, at((0, 0.5), (36, 0), (280, 80), (0, 0.5)), PLUM,
              align="MiddleLeft"),
        ui("Rays", at((1, 0.5), (-140, 0), (230, 230), (0.5, 0.5)),
           [image("Sprites/Fx/Rays", colour=[1.0, 0.85, 0.5, 0.6]),
            component("Animator", controller="UI/LightSpin")]),
        ui("Img", at((1, 0.5), (-140, 12), (140, 140), (0.5, 0.5)),
           [image("Sprites/UI/CoinPile", preserveAspect=True)]),
        label("Count", "X 0", 38, at((1, 0), (-140, 4), (220, 52), (0.5, 0)), PLUM, wrap=False),
    ])
    guide = ui("Guide", FULL, children=[
        ui("Hand", at((0.5, 0.5), (24, -230), (150, 170), (0.425, 0.95)), [image("Sprites/UI/Hand")]),
        ui("Tip", at((0.5, 0), (0, 80), (680, 110), (0.5, 0)), [image("Sprites/UI/PanelDark", True)],
           [label("Text", "Tap a chest to open it!", 44, FULL, WHITE)]),
    ], active=False)
    fields = {
        "boxBtns": ["Chests/Box%d" % k for k in range(9)],
        "bestImg": "Best/Img", "bestCountText": "Best/Count", "keyTrans": "Keys",
        "keySprites": ["Sprites/UI/Key", "Sprites/UI/KeyEmpty"], "coinSprite": "Sprites/UI/CoinPile",
        "watchPanel": "WatchPanel", "videoBtn": "WatchPanel/Board/VideoBtn",
        "noThanksBtn": "WatchPanel/Board/NoThanksBtn", "mask": "Mask", "guide": "Guide",
        "data": {"boomTime": 0.35, "boomRange": 160, "delayTime": 0.15, "maxOffsetTime": 0.4,
                 "flyTime": 0.8},
    }
    return screen("BoxUI", "UI/ScreenFade", fields, [
        ui("Background", FULL, [image(colour="#EFE3F6", hit=True)]),
        ribbon("Chest", at((0.5, 1), (0, -186), (600, 156), (0.5, 1))),
        best, keys,
        ui("Chests", FULL, children=[chest(k) for k in range(9)]),
        guide,
        ui("Mask", FULL, [image(colour=[1, 1, 1, 0], hit=True)], active=False),
        watch_panel(),
        unlock_panel(),
    ])


# ---------------------------------------------------------------- the skins
# The grid slides in while the screen fades in: the enter clip holds on after its fade so
# that the slide (the clip's length less 0.9 s) has time to play.
SKIN_SCREEN = controller("OnEnter", [
    state("OnEnter", 1.25, [
        dict(curve("", "alpha", [(0, 0), (0.3, 1), (1.25, 1)], "OutQuad"), type="CanvasGroup"),
        curve("", "localScale", [(0, [1.04, 1.04, 1]), (0.3, [1, 1, 1]), (1.25, [1, 1, 1])],
              "OutCubic"),
    ]),
    state("OnExit", 0.25, [
        dict(curve("", "alpha", [(0, 1), (0.25, 0)], "InQuad"), type="CanvasGroup"),
        curve("", "localScale", [(0, [1, 1, 1]), (0.25, [0.98, 0.98, 1])], "InQuad"),
    ]),
])
PAGE_W, PAGE_H = 780, 560
CELL, CELL_GAP, GRID_TOP = 230, 40, 24
TAB_ICONS = ["Sprites/Skin/Plate_Classic", "Sprites/Skin/Hammer_Wood", "Sprites/Skin/Rod_Stone"]


def tab(k, name):
    return ui(name, at((0.5, 0), ((k - 1) * 300, 740), (270, 150), (0.5, 0)),
              [image("Sprites/UI/ButtonCream", True, hit=True),
               component("Toggle", isOn=k == 0, graphic="Tabs/%s/On" % name, group="Tabs")], [
        ui("On", FULL, [image("Sprites/UI/ButtonRose", True)]),
        ui("Icon", at((0.5, 0.5), (0, 6), (120, 120)), [image(TAB_ICONS[k], preserveAspect=True)]),
    ])


def skin_screen():
    panel_path = "Panel/"
    panel = ui("Panel", rect((0, 0), (1, 0), (0, 48), (-96, 700), (0.5, 0)),
               [image("Sprites/UI/PanelCream", True, hit=True)], [
        ui("View", at((0.5, 1), (0, -30), (PAGE_W, PAGE_H), (0.5, 1)),
           [image(colour=[1, 1, 1, 0], hit=True), component("RectMask2D"),
            component("ScrollRect", content="Panel/View/Content", horizontal=True,
                      vertical=False, movementType="Clamped", inertia=False)], [
            ui("Content", rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), [
                component("HorizontalLayoutGroup", spacing=0, childAlignment="MiddleLeft",
                          childControlWidth=False, childControlHeight=False),
                component("ContentAdapt", layoutType="Horizontal")]),
        ]),
        button("LeftBtn", at((0, 0.5), (-20, 40), (110, 120), (0, 0.5)), "Sprites/UI/BtnArrowLeft",
               sliced=False),
        button("RightBtn", at((1, 0.5), (20, 40), (110, 120), (1, 0.5)),
               "Sprites/UI/BtnArrowRight", sliced=False),
        ui("Pages", at((0.5, 0), (0, 50), (600, 44), (0.5, 0)),
           [component("HorizontalLayoutGroup", spacing=18, childAlignment="MiddleCenter",
                      childControlWidth=False, childControlHeight=False)]),
        ui("Choose", at((0.5, 0.5), (0, 0), (CELL + 24, CELL + 24)),
           [image("Sprites/UI/SelectRing", True)], active=False),
    ])
    fields = {
        "backBtn": "CloseBtn", "leftBtn": panel_path + "LeftBtn", "rightBtn": panel_path + "RightBtn",
        "PlateToggle": "Tabs/Plate", "HammerToggle": "Tabs/Hammer", "RodToggle": "Tabs/Rod",
        "Title": "Title/Text", "content": panel_path + "View/Content",
        "scrollRect": panel_path + "View", "pageParent": panel_path + "Pages",
        "fistChoose": panel_path + "Choose", "contentAdapt": panel_path + "View/Content",
    }
    return screen("SkinUI", "UI/SkinScreen", fields, [
        back_button(),
        ribbon("CONTAINER", at((0.5, 1), (0, -196), (600, 164), (0.5, 1))),
        ui("Tabs", FULL, [component("ToggleGroup")],
           [tab(k, n) for k, n in enumerate(("Plate", "Hammer", "Rod"))]),
        panel,
    ])


def skin_items():
    return ui("SkinItems", at((0, 0.5), (0, 0), (PAGE_W, PAGE_H), (0, 0.5)), [
        component("GridLayoutGroup", cellSize=[CELL, CELL], spacing=[CELL_GAP, CELL_GAP],
                  padding=[(PAGE_W - 3 * CELL - 2 * CELL_GAP) // 2, 0, GRID_TOP, 0],
                  constraint="FixedColumnCount", constraintCount=3)])


def skin_item():
    return ui("SkinItem", at((0.5, 0.5), (0, 0), (CELL, CELL)),
              [image("Sprites/UI/Inset", True, hit=True), component("Button"),
               component("SkinItem", itemImg="ItemImg", lockImg="LockImg")], [
        ui("ItemImg", rect((0, 0), (1, 1), (0, 0), (-30, -30)), [image(preserveAspect=True)]),
        ui("LockImg", FULL, [image("Sprites/UI/PanelDark", True)], [
            ui("Lock", at((0.5, 0.5), (0, 0), (110, 110)), [image("Sprites/UI/IconLock")])]),
    ])


def page_dot():
    return ui("DarkImg", at((0.5, 0.5), (0, 0), (36, 36)), [image("Sprites/UI/DotDark")], [
        ui("Light", FULL, [image("Sprites/UI/DotLight")], active=False)])


def main():
    write("anim/UI/ChestOpen.json", CHEST_CONTROLLER)
    write("anim/UI/SkinScreen.json", SKIN_SCREEN)
    write("prefabs/UI/ShopUI.json", shop_screen())
    write("prefabs/UI/BoxUI.json", box_screen())
    write("prefabs/UI/SkinUI.json", skin_screen())
    write("prefabs/UI/SkinItems.json", skin_items())
    write("prefabs/UI/SkinItem.json", skin_item())
    write("prefabs/UI/DarkImg.json", page_dot())


if __name__ == "__main__":
    main()
