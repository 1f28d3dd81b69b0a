// Named sample records, built exactly as tests/nrbf/SaveSamples.cpp builds them: lists
// and dictionaries only by adding, strings interned (one instance per value, as Ashgrove
// writes each distinct string once). Keep the two files in step.
using System;
using System.Collections.Generic;

public static class Samples {
    public static readonly string[] Names = { "empty", "full", "enums", "shared", "sizes", "nulls", "floats", "big" };

    static string S(string s) { return s == null ? null : String.Intern(s); }

    static CollectablesItemCount C(ResourceType t, float n) {
        var c = new CollectablesItemCount();
        c.resourceType = t;
        c.count = n;
        return c;
    }

    static Vector3Serialized V(float x, float y, float z) { return new Vector3Serialized(x, y, z); }

    static float Bits(uint u) { return BitConverter.ToSingle(BitConverter.GetBytes(u), 0); }

    public static SavingData Make(string name) {
        switch (name) {
            case "empty": return new SavingData();
            case "full": return Full();
            case "enums": return Enums();
            case "shared": return Shared();
            case "sizes": return Sizes();
            case "nulls": return Nulls();
            case "floats": return Floats();
            case "big": return Big(10000, 1000, 500);
        }
        throw new ArgumentException("no sample " + name);
    }

    static SavingData Full() {
        var s = new SavingData();
        var a = new CraftItemData();
        a.level = 3;
        a.collectedList.Add(C(ResourceType.buildingMaterial, 12.5f));
        a.collectedList.Add(C(ResourceType.parts, 0.1f));
        a.isInImproveProgress = true;
        a.id = S("craft-workbench");
        a.name = S("Workbench");
        s.craftItemsList.Add(a);
        var b = new CraftItemData();
        b.id = S("");
        b.name = S("");
        s.craftItemsList.Add(b);
        var c = new CraftItemData();
        c.level = -7;
        c.collectedList = null;
        c.name = S("Absent list");
        s.craftItemsList.Add(c);

        for (int i = 0; i < 3; i++) {
            var d = new CollectorData();
            d.prefabIndex = i;
            d.isEnable = i != 1;
            d.hairIndex = i * 2;
            d.pos = V(i * 1.5f, 0f, -i);
            d.id = S("5d0c1f9e-0000-4000-8000-00000000000" + i);
            s.collectorDatasList.Add(d);
        }
        var k = s.collectorCraftData;
        k.movementLevel = 1; k.craftLevel = 2; k.lootingLevel = 3; k.shovelWorkingLevel = 4;
        k.crowbarWorkingLevel = 5; k.picklockWorkingLevel = 6; k.canisterWorkingLevel = 7; k.expeditionLevel = 8;

        var l1 = new LootContainerState();
        l1.id = S("box-1"); l1.isHacked = true; l1.isEnable = false; l1.isVisible = true; l1.name = S("Box");
        s.lootContainersList.Add(l1);
        var l2 = new LootContainerState();
        l2.id = S(""); l2.isHacked = false; l2.isEnable = true; l2.isVisible = false; l2.name = null;
        s.lootContainersList.Add(l2);

        var p1 = new ResourceProducerState();
        p1.id = S("0"); p1.isEnable = true; p1.isVisible = true; p1.level = 2;
        p1.resourceGiven.Add(ResourceType.food, 3.25f);
        p1.resourceGiven.Add(ResourceType.parts, 7f);
        p1.pos = V(1f, 2f, 3f); p1.rot = V(0f, 90f, -45.5f);
        p1.producerType = ResourceProducerType.onScene;
        p1.resourcesList = null;
        p1.name = S("Heap");
        s.resourceProducersList.Add(p1);
        var p2 = new ResourceProducerState();
        p2.id = S("loot-7"); p2.isEnable = true; p2.isVisible = false;
        p2.pos = V(-4f, 1e10f, 0.5f); p2.rot = V(10f, 20f, 30f);
        p2.producerType = ResourceProducerType.loot;
        p2.resourcesList.Add(C(ResourceType.food, 5f));
        p2.resourcesList.Add(C(ResourceType.goldenFood, 1f));
        p2.producerContainerId = S("container-1");
        p2.name = S("");
        s.resourceProducersList.Add(p2);
        var p3 = new ResourceProducerState();
        p3.id = S("0"); p3.level = 1;
        p3.producerType = ResourceProducerType.expedition;
        p3.producerContainerId = S("");
        p3.name = S("Expedition load");
        s.resourceProducersList.Add(p3);

        s.backpackCollectedResources.Add(ResourceType.food, 4f);
        s.backpackCollectedResources.Add(ResourceType.fuel, 2.5f);
        s.tutorialStep = 5;
        s.rateUsCount = 2;
        s.lastDateRateUsShown = new DateTime(638400000000000000L, DateTimeKind.Utc);
        s.isGDRPAccepted = true;
        s.isSoundOn = false;
        s.isMusicOn = true;
        s.rateUsStarsCount = 4;
        s.sceneIndex = 0;
        s.startExpeditionDateTime = new DateTime(0L);

        var t1 = new TransportState();
        t1.pos = V(5f, 0f, 5f); t1.rot = V(0f, 180f, 0f); t1.stateIndex = 2.5f;
        t1.collectorsIDsList.Add(S("5d0c1f9e-0000-4000-8000-000000000000"));
        t1.collectorsIDsList.Add(S("5d0c1f9e-0000-4000-8000-000000000002"));
        t1.id = S("truck-1");
        s.transportStatesList.Add(t1);
        var t2 = new TransportState();
        t2.id = S("truck-2");
        s.transportStatesList.Add(t2);

        var ad = new AirdropData();
        ad.posX = 1f; ad.posY = 2f; ad.posZ = 3f; ad.rotX = 4f; ad.rotY = 5f; ad.rotZ = 6f; ad.count = 50f;
        ad.resourceType = ResourceType.goldenParts;
        s.airdropDatasList.Add(ad);
        s.comicsCount = -1;
        return s;
    }

    static SavingData Enums() {
        var s = new SavingData();
        var a = new CraftItemData();
        a.id = S("all-types");
        for (int i = 0; i <= 46; i++) a.collectedList.Add(C((ResourceType)i, i));
        a.collectedList.Add(C((ResourceType)47, -1f));
        a.collectedList.Add(C((ResourceType)(-1), -2f));
        a.collectedList.Add(C((ResourceType)int.MaxValue, -3f));
        s.craftItemsList.Add(a);
        for (int i = 46; i >= 0; i--) s.backpackCollectedResources.Add((ResourceType)i, i * 0.5f);
        for (int i = 0; i <= 6; i++) {
            var p = new ResourceProducerState();
            p.id = S("producer-" + i);
            p.producerType = (ResourceProducerType)i;
            p.resourceGiven.Add((ResourceType)(46 - i), i);
            s.resourceProducersList.Add(p);
        }
        for (int i = 0; i <= 46; i += 5) {
            var ad = new AirdropData();
            ad.resourceType = (ResourceType)i;
            ad.count = i;
            s.airdropDatasList.Add(ad);
        }
        s.comicsCount = 3;
        return s;
    }

    static SavingData Shared() {
        var s = new SavingData();
        var survivor = new CollectorData();
        survivor.id = S("shared-survivor");
        survivor.pos = V(1f, 1f, 1f);
        s.collectorDatasList.Add(survivor);
        var other = new CollectorData();
        other.id = S("other-survivor");
        s.collectorDatasList.Add(other);
        s.collectorDatasList.Add(survivor);

        var item = new CraftItemData();
        item.id = S("item");
        item.name = S("item");
        item.collectedList.Add(C(ResourceType.food, 1f));
        s.craftItemsList.Add(item);
        s.craftItemsList.Add(item);
        var twin = new CraftItemData();
        twin.id = S("twin");
        twin.name = S("item");
        twin.collectedList = item.collectedList;
        s.craftItemsList.Add(twin);

        var given = new Dictionary<ResourceType, float>();
        given.Add(ResourceType.axe, 2f);
        for (int i = 0; i < 5; i++) {
            var p = new ResourceProducerState();
            p.id = S("0");
            p.name = S("0");
            if (i % 2 == 0) p.resourceGiven = given;
            s.resourceProducersList.Add(p);
        }
        var t = new TransportState();
        t.id = S("shared-survivor");
        foreach (var id in new[] { "a", "a", "b", "a", null, "b", "shared-survivor" }) t.collectorsIDsList.Add(S(id));
        s.transportStatesList.Add(t);
        s.lastDateRateUsShown = new DateTime(636000000000000000L, DateTimeKind.Local);
        s.startExpeditionDateTime = new DateTime(3155378975999999999L, DateTimeKind.Unspecified);
        return s;
    }

    static SavingData Sizes() {
        var s = new SavingData();
        int[] listSizes = { 0, 1, 3, 4, 5, 8, 9, 16, 17, 255, 256, 257, 300, 1025 };
        foreach (int n in listSizes) {
            var item = new CraftItemData();
            item.level = n;
            for (int i = 0; i < n; i++) item.collectedList.Add(C((ResourceType)(i % 47), i));
            s.craftItemsList.Add(item);
        }
        int[] dictSizes = { 0, 1, 2, 3, 4, 7, 8, 17, 18, 37, 38, 89, 90 };
        foreach (int n in dictSizes) {
            var p = new ResourceProducerState();
            p.level = n;
            for (int i = 0; i < n; i++) p.resourceGiven.Add((ResourceType)i, i + 0.25f);
            s.resourceProducersList.Add(p);
        }
        for (int n = 0; n < 6; n++) {
            var t = new TransportState();
            for (int i = 0; i < n * 3; i++) t.collectorsIDsList.Add(S("id-" + (i % 4)));
            s.transportStatesList.Add(t);
        }
        return s;
    }

    static SavingData Nulls() {
        var s = new SavingData();
        s.craftItemsList.Add(null);
        var item = new CraftItemData();
        item.collectedList = null;
        s.craftItemsList.Add(item);
        s.craftItemsList.Add(null);
        s.craftItemsList.Add(null);
        s.collectorDatasList = null;
        s.collectorCraftData = null;
        s.lootContainersList = null;
        var p = new ResourceProducerState();
        p.resourceGiven = null;
        p.resourcesList = null;
        s.resourceProducersList.Add(p);
        s.backpackCollectedResources = null;
        var t = new TransportState();
        t.collectorsIDsList = null;
        s.transportStatesList.Add(t);
        var t2 = new TransportState();
        t2.collectorsIDsList.Add(null);
        t2.collectorsIDsList.Add(null);
        s.transportStatesList.Add(t2);
        s.airdropDatasList = null;
        return s;
    }

    static SavingData Floats() {
        var s = new SavingData();
        float[] values = { 0.1f, -0.0f, 0f, 1e-45f, 1.17549435e-38f, float.MaxValue, -float.MaxValue,
                           float.PositiveInfinity, float.NegativeInfinity, Bits(0x7fc00000u), Bits(0xffc00001u),
                           1f / 3f, 16777217f, 123456.789f, 3.4e-5f };
        var item = new CraftItemData();
        foreach (float v in values) item.collectedList.Add(C(ResourceType.food, v));
        s.craftItemsList.Add(item);
        var ad = new AirdropData();
        ad.posX = values[0]; ad.posY = values[1]; ad.posZ = values[3]; ad.rotX = values[5];
        ad.rotY = values[7]; ad.rotZ = values[9]; ad.count = values[11];
        s.airdropDatasList.Add(ad);
        var t = new TransportState();
        t.stateIndex = values[10];
        t.pos = V(values[12], values[13], values[14]);
        s.transportStatesList.Add(t);
        return s;
    }

    // the benchmark's record: producers, craft items and survivors in the given numbers
    public static SavingData Big(int producers, int craftItems, int survivors) {
        var s = new SavingData();
        for (int i = 0; i < craftItems; i++) {
            var c = new CraftItemData();
            c.level = i % 10;
            for (int k = 0; k < i % 4; k++) c.collectedList.Add(C((ResourceType)((i + k) % 47), k + 0.5f));
            c.isInImproveProgress = i % 3 == 0;
            c.id = S("craft-" + i);
            c.name = S("Craft item " + i);
            s.craftItemsList.Add(c);
        }
        for (int i = 0; i < survivors; i++) {
            var d = new CollectorData();
            d.prefabIndex = i % 5;
            d.isEnable = true;
            d.hairIndex = i % 3;
            d.pos = V(i, 0f, -i * 0.5f);
            d.id = S("guid-" + i);
            s.collectorDatasList.Add(d);
        }
        for (int i = 0; i < producers; i++) {
            var p = new ResourceProducerState();
            p.id = S(i % 10 == 0 ? "0" : "producer-" + i);
            p.isEnable = i % 2 == 0;
            p.isVisible = true;
            p.level = i % 4;
            for (int k = 0; k < i % 3; k++) p.resourceGiven.Add((ResourceType)((i + k) % 47), k * 1.25f);
            p.pos = V(i * 0.1f, 1f, i * 0.2f);
            p.rot = V(0f, i % 360, 0f);
            p.producerType = (ResourceProducerType)(i % 6);
            if (i % 5 == 0) p.resourcesList = null;
            else for (int k = 0; k < i % 3; k++) p.resourcesList.Add(C((ResourceType)((i * 7 + k) % 47), k + 1f));
            p.producerContainerId = i % 7 == 0 ? S("container-" + (i / 7)) : null;
            p.name = S("Producer " + i);
            s.resourceProducersList.Add(p);
        }
        for (int k = 0; k < 10; k++) {
            var t = new TransportState();
            t.stateIndex = k;
            if (survivors > 0) {
                t.collectorsIDsList.Add(S("guid-" + ((k * 3) % survivors)));
                t.collectorsIDsList.Add(S("guid-" + ((k * 3 + 1) % survivors)));
            }
            t.id = S("truck-" + k);
            s.transportStatesList.Add(t);
        }
        for (int k = 0; k < 5; k++) s.backpackCollectedResources.Add((ResourceType)(k + 4), k * 2f);
        s.tutorialStep = 12;
        return s;
    }
}
