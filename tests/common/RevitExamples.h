// The sample packages of examples/: a shelf (generic model with a nested bracket and a nested
// profile family, its sketch planes and sketches, reference lines, a closed profile and every kind
// of form) and a window (sill plane, wall faces of a 240 wall, a frame and its opening), holding the
// sections the importer reads.
#pragma once

#include <string>

#include "common/RevitPackage.h"

namespace fixtures {

// Names the folder that ShelfPackage passes to Nested, so the bracket document lands in
// "revit2TRAX/Family/<GUID>/Bracket.xml". The same GUID is typed out again in the RefFamilyFileDir
// list of the shelf's XML, because a raw string literal can't take in a constant. Change both
// together, or the list will name a folder that the package doesn't hold. The FamilyInstance rows
// 7001 to 7004 don't carry the GUID: they refer to the family by fname "Bracket", so renaming the
// family means editing those rows as well.
const char* const kShelfBracketGuid = "5d0e8b1a-6c3f-4e2a-9b7d-2f4a6c8e0b13";
// Folder of the nested profile family, repeated by hand in the RefFamilyFileDir list just like the
// bracket's GUID. It has to differ from the bracket's, since the folder is what tells the two
// nested documents' directories apart. The shelf reaches this family by name and id: sweep 4202
// has profileSketchId -1 and takes its shape from profileId 4401, which the ProfileFamilyInstance
// row ties to profileName "Edge". Its path runs at y 300, z 25 from x -450 to 450, the upper back
// edge of the board, so a profile drawn around its own origin is centred on that edge.
const char* const kShelfEdgeGuid = "8a3c5e7f-1b2d-4f6a-8c0e-3d5f7a9b1c24";

// Builds the package in memory, and nothing reaches the disk until the caller uses Write. Each
// call returns a package of its own, so a test may add Raw or Link entries without touching
// another test's copy. The stored coordinates belong to the current type, 900 x 300. Locked
// dimensions tie the forms to the planes: 6007 and 6008 keep the slot's sides 10 inside and 30
// outside plane Right, and 6005 keeps the side panel's outer face 20 outside it. At width 1200,
// with the planes still symmetric, Right stands at 600, the slot runs from 590 to 630 and the
// panel ends at 620.
inline RevitPackage ShelfPackage() {
    // Rows refer to each other by id, so renumber in step: extrusion 4001 uses sketch 3001, which
    // lies on sketch plane 2001. Values must agree too: Width 900 puts Left and Right at -450 and
    // 450, Width / 6 gives a tray of 150 (200 for the 1200 type), and Depth / 12 gives a board of
    // 25. Void 4004 spans x 440 to 480 and z 300 to 350, overshooting panel 4003 (x 450 to 470) on
    // both sides so that it cuts right through. Arc id 5111 appears twice on purpose: the two rows
    // are the halves of one circle of radius 50.
    const std::string sections = R"xml(  <RefFamilyFileDirs>
    <RefFamilyFileDir GUID="5d0e8b1a-6c3f-4e2a-9b7d-2f4a6c8e0b13" name="Bracket.rfa"/>
    <RefFamilyFileDir GUID="8a3c5e7f-1b2d-4f6a-8c0e-3d5f7a9b1c24" name="Edge.rfa"/>
  </RefFamilyFileDirs>
  <FamilyTypes currentType="900 x 300">
    <FamilyType name=" ">
      <familyParameter name="Width" value="900" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Depth" value="300" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Board" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Depth / 12" errMsg=""/>
      <familyParameter name="板厚" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Tray width" value="150" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Width / 6" errMsg=""/>
    </FamilyType>
    <FamilyType name="900 x 300">
      <familyParameter name="Width" value="900" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Depth" value="300" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Board" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Depth / 12" errMsg=""/>
      <familyParameter name="板厚" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Tray width" value="150" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Width / 6" errMsg=""/>
    </FamilyType>
    <FamilyType name="1200 x 300">
      <familyParameter name="Width" value="1200" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Depth" value="300" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Board" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Depth / 12" errMsg=""/>
      <familyParameter name="板厚" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Tray width" value="200" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Width / 6" errMsg=""/>
    </FamilyType>
  </FamilyTypes>
  <RefPlanes>
    <RefPlane id="1001" name="中心(左/右)" isRef="1" normal="1,0,0" origin="0,0,0" length="2000" defOrigin="0,0,0"/>
    <RefPlane id="1002" name="中心(前/后)" isRef="4" normal="0,1,0" origin="0,0,0" length="2000" defOrigin="0,0,0"/>
    <RefPlane id="1003" name="Left" isRef="0" normal="-1,0,0" origin="-450,0,0" length="2000" defOrigin="-450,0,0"/>
    <RefPlane id="1004" name="Right" isRef="2" normal="1,0,0" origin="450,0,0" length="2000" defOrigin="450,0,0"/>
    <RefPlane id="1005" name="Back" isRef="0" normal="0,1,0" origin="0,300,0" length="2000" defOrigin="0,300,0"/>
  </RefPlanes>
  <Levels>
    <Level id="311" name="参照标高" elevation="0"/>
  </Levels>
  <SketchPlanes>
    <SketchPlane id="2001" name="参照标高" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2002" name="Right" origin="450,0,0" normal="1,0,0" xvec="0,1,0" yvec="0,0,1"/>
    <SketchPlane id="2003" name="Left side" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2004" name="Right side" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2005" name="Slot" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2006" name="Knob" origin="300,150,25" normal="0,-1,0" xvec="1,0,0" yvec="0,0,1"/>
    <SketchPlane id="2007" name="Foot bottom" origin="0,150,-100" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2008" name="Foot top" origin="0,150,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2009" name="Edge path" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2010" name="Edge profile" origin="0,0,0" normal="1,0,0" xvec="0,1,0" yvec="0,0,1"/>
    <SketchPlane id="2011" name="Post path" origin="0,290,25" normal="0,-1,0" xvec="1,0,0" yvec="0,0,1"/>
    <SketchPlane id="2012" name="Post bottom" origin="0,290,25" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="2013" name="Post top" origin="0,290,325" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="3001" sketchPlaneId="2001" name="Board"/>
    <Sketch id="3002" sketchPlaneId="2002" name="Lip"/>
    <Sketch id="3003" sketchPlaneId="2003" name="Left side"/>
    <Sketch id="3004" sketchPlaneId="2004" name="Right side"/>
    <Sketch id="3005" sketchPlaneId="2005" name="Slot"/>
    <Sketch id="3006" sketchPlaneId="2006" name="Knob"/>
    <Sketch id="3007" sketchPlaneId="2007" name="Foot bottom"/>
    <Sketch id="3008" sketchPlaneId="2008" name="Foot top"/>
    <Sketch id="3009" sketchPlaneId="2009" name="Edge path"/>
    <Sketch id="3010" sketchPlaneId="2010" name="Edge profile"/>
    <Sketch id="3011" sketchPlaneId="2011" name="Post path"/>
    <Sketch id="3012" sketchPlaneId="2012" name="Post bottom"/>
    <Sketch id="3013" sketchPlaneId="2013" name="Post top"/>
  </Sketchs>
  <ModelLines>
    <Line id="5101" isRefLine="True" isRef="0" start="-450,150,0" end="450,150,0" sketchPlaneId="2001"/>
    <Line id="5102" isRefLine="False" start="-450,0,0" end="450,300,0" sketchPlaneId="2001"/>
    <Line id="5103" isRefLine="False" start="300,150,25" end="300,150,85" sketchPlaneId="2006"/>
  </ModelLines>
  <ModelArcs>
    <Arc id="5111" isRefLine="True" isRef="0" isbound="True" center="0,150,0" start="-50,150,0" end="50,150,0" normal="0,0,1" sketchPlaneId="2001"/>
    <Arc id="5111" isRefLine="True" isRef="0" isbound="True" center="0,150,0" start="50,150,0" end="-50,150,0" normal="0,0,1" sketchPlaneId="2001"/>
  </ModelArcs>
  <Profiles>
    <Profile sketchPlaneId="2002">
      <Line id="5201" start="450,0,0" end="450,300,0"/>
      <Line id="5202" start="450,300,0" end="450,300,40"/>
      <Line id="5203" start="450,300,40" end="450,0,40"/>
      <Line id="5204" start="450,0,40" end="450,0,0"/>
    </Profile>
  </Profiles>
  <Path3Ds>
    <Path3D id="2501" name="Board edges"/>
  </Path3Ds>
  <ProfileFamilyInstances>
    <ProfileFamilyInstance profileId="4401" profileName="Edge" profileTypeName="默认"/>
  </ProfileFamilyInstances>
  <Extrusions>
    <Extrusion id="4001" sketchId="3001" startOffset="0" endOffset="25" startParameter="" endParameter="板厚">
      <Profile>
        <Line id="5001" start="-450,0,0" end="450,0,0"/>
        <Line id="5002" start="450,0,0" end="450,300,0"/>
        <Line id="5003" start="450,300,0" end="-450,300,0"/>
        <Line id="5004" start="-450,300,0" end="-450,0,0"/>
      </Profile>
    </Extrusion>
    <Extrusion id="4002" sketchId="3003" startOffset="0" endOffset="400" startParameter="" endParameter="">
      <Profile>
        <Line id="5011" start="-470,0,0" end="-450,0,0"/>
        <Line id="5012" start="-450,0,0" end="-450,300,0"/>
        <Line id="5013" start="-450,300,0" end="-470,300,0"/>
        <Line id="5014" start="-470,300,0" end="-470,0,0"/>
      </Profile>
    </Extrusion>
    <Extrusion id="4003" sketchId="3004" startOffset="0" endOffset="400" startParameter="" endParameter="">
      <Profile>
        <Line id="5021" start="450,0,0" end="470,0,0"/>
        <Line id="5022" start="470,0,0" end="470,300,0"/>
        <Line id="5023" start="470,300,0" end="450,300,0"/>
        <Line id="5024" start="450,300,0" end="450,0,0"/>
      </Profile>
    </Extrusion>
    <Extrusion id="4004" sketchId="3005" startOffset="300" endOffset="350" startParameter="" endParameter="">
      <Profile>
        <Line id="5031" start="440,100,0" end="480,100,0"/>
        <Line id="5032" start="480,100,0" end="480,200,0"/>
        <Line id="5033" start="480,200,0" end="440,200,0"/>
        <Line id="5034" start="440,200,0" end="440,100,0"/>
      </Profile>
    </Extrusion>
  </Extrusions>
  <Sweeps>
    <Sweep id="4201" profileSketchId="3010" pathSketchId="3009" path3DId="-1" IsProfileOriginOnPath="True">
      <Profile>
        <Line id="5041" start="0,-15,0" end="0,0,0"/>
        <Line id="5042" start="0,0,0" end="0,0,40"/>
        <Line id="5043" start="0,0,40" end="0,-15,40"/>
        <Line id="5044" start="0,-15,40" end="0,-15,0"/>
      </Profile>
      <Path>
        <Line id="5045" start="-450,0,0" end="450,0,0"/>
      </Path>
    </Sweep>
    <Sweep id="4202" profileSketchId="-1" path3DId="2501">
      <ProfileFamily profileId="4401" angle="0" isFlipped="False"/>
      <PathSelected>
        <Line id="5051" start="-450,300,25" end="450,300,25"/>
      </PathSelected>
    </Sweep>
  </Sweeps>
  <Revolutions>
    <Revolution id="4301" sketchId="3006" axisId="5103" startAngle="0" endAngle="6.283185307179586" startParameter="" endParameter="">
      <Profile>
        <Line id="5061" start="300,150,25" end="320,150,25"/>
        <Line id="5062" start="320,150,25" end="320,150,55"/>
        <Line id="5063" start="320,150,55" end="300,150,55"/>
        <Line id="5064" start="300,150,55" end="300,150,25"/>
      </Profile>
    </Revolution>
  </Revolutions>
  <Blends>
    <Blend id="4351" bottomSketchId="3007" topSketchId="3008" bottomOffset="0" topOffset="0" startParameter="" endParameter="">
      <Profile bottomSketchId="3007">
        <Line id="5071" start="-20,130,-100" end="20,130,-100"/>
        <Line id="5072" start="20,130,-100" end="20,170,-100"/>
        <Line id="5073" start="20,170,-100" end="-20,170,-100"/>
        <Line id="5074" start="-20,170,-100" end="-20,130,-100"/>
      </Profile>
      <Profile topSketchId="3008">
        <Line id="5075" start="-40,110,0" end="40,110,0"/>
        <Line id="5076" start="40,110,0" end="40,190,0"/>
        <Line id="5077" start="40,190,0" end="-40,190,0"/>
        <Line id="5078" start="-40,190,0" end="-40,110,0"/>
      </Profile>
    </Blend>
  </Blends>
  <SweptBlends>
    <SweptBlend id="4501" bottomSketchId="3012" topSketchId="3013" pathSketchId="3011" path3DId="-1">
      <Profile bottomSketchId="3012">
        <Line id="5081" start="-20,280,25" end="20,280,25"/>
        <Line id="5082" start="20,280,25" end="20,300,25"/>
        <Line id="5083" start="20,300,25" end="-20,300,25"/>
        <Line id="5084" start="-20,300,25" end="-20,280,25"/>
      </Profile>
      <Profile topSketchId="3013">
        <Line id="5085" start="-10,285,325" end="10,285,325"/>
        <Line id="5086" start="10,285,325" end="10,295,325"/>
        <Line id="5087" start="10,295,325" end="-10,295,325"/>
        <Line id="5088" start="-10,295,325" end="-10,285,325"/>
      </Profile>
      <Path>
        <Line id="5089" start="0,290,25" end="0,290,325"/>
      </Path>
    </SweptBlend>
  </SweptBlends>
  <MEPConnectors>
    <MEPConnector id="8001" name="Tray" domain="DomainCableTrayConduit" MEPSystemClassification="" origin="450,150,12.5" zAxis="1,0,0" associateFormId="4001" profileType="Rectangular" width="150" height="20" radius="0" angle="0" widthParameter="Tray width" heightParameter="" radiusParameter="" diameterParameter="" angleParameter=""/>
    <MEPConnector id="8002" name="Lamp" domain="DomainElectrical" MEPSystemClassification="DataCircuit" origin="0,150,0" zAxis="0,0,-1" associateFormId="4001" profileType="" width="0" height="0" radius="0" angle="0" widthParameter="" heightParameter="" radiusParameter="" diameterParameter="" angleParameter=""/>
    <MEPConnector id="8003" name="Water" domain="DomainPiping" MEPSystemClassification="DomesticColdWater" origin="0,150,25" zAxis="0,0,1" associateFormId="4001" profileType="Round" width="0" height="0" radius="10" angle="0" widthParameter="" heightParameter="" radiusParameter="" diameterParameter="" angleParameter=""/>
  </MEPConnectors>
  <GeomCombinations>
    <GeomCombination id="4601">
      <Member id="4003" isSolid="True"/>
      <Member id="4004" isSolid="False"/>
    </GeomCombination>
  </GeomCombinations>
  <Dimensions>
    <Dimension id="6001" dimShape="Linear" category="OST_Dimensions" paramValue="900" paramLabel="Width" locked="False" segsEqual="False" origin="0,-200,0" sketchPlaneId="2001">
      <Reference id="1003" type="ReferencePlane" assistId="" refPoint="-450,0,0"/>
      <Reference id="1004" type="ReferencePlane" assistId="" refPoint="450,0,0"/>
    </Dimension>
    <Dimension id="6002" dimShape="Linear" category="OST_Dimensions" paramValue="300" paramLabel="Depth" locked="False" segsEqual="False" origin="600,150,0" sketchPlaneId="2001">
      <Reference id="1002" type="ReferencePlane" assistId="" refPoint="0,0,0"/>
      <Reference id="1005" type="ReferencePlane" assistId="" refPoint="0,300,0"/>
    </Dimension>
    <Dimension id="6003" dimShape="Linear" category="OST_Constraints" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="-450,150,0" sketchPlaneId="2001">
      <Reference id="1003" type="ReferencePlane" assistId="" refPoint="-450,150,0"/>
      <Reference id="5004" type="ModelLine" assistId="" refPoint="-450,150,0"/>
    </Dimension>
    <Dimension id="6004" dimShape="Linear" category="OST_Dimensions" paramValue="" paramLabel="" locked="False" segments="2" segsEqual="True" origin="0,-250,0" sketchPlaneId="2001">
      <Reference id="1003" type="ReferencePlane" assistId="" refPoint="-450,0,0"/>
      <Reference id="1001" type="ReferencePlane" assistId="" refPoint="0,0,0"/>
      <Reference id="1004" type="ReferencePlane" assistId="" refPoint="450,0,0"/>
    </Dimension>
    <Dimension id="6005" dimShape="Linear" category="OST_Dimensions" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="460,-100,200" sketchPlaneId="-1">
      <Reference id="1004" type="ReferencePlane" assistId="" refPoint="450,150,200"/>
      <Reference id="4003" type="Extrusion" assistId="" refPoint="470,150,200" origin="470,150,200" normal="1,0,0" rep="0"/>
    </Dimension>
    <Dimension id="6006" dimShape="Linear" category="OST_Dimensions" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="-460,-100,200" sketchPlaneId="-1">
      <Reference id="1003" type="ReferencePlane" assistId="" refPoint="-450,150,200"/>
      <Reference id="4002" type="Extrusion" assistId="" refPoint="-470,150,200" origin="-470,150,200" normal="-1,0,0" rep="0"/>
    </Dimension>
    <Dimension id="6007" dimShape="Linear" category="OST_Dimensions" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="460,50,0" sketchPlaneId="2005">
      <Reference id="1004" type="ReferencePlane" assistId="" refPoint="450,150,0"/>
      <Reference id="5034" type="ModelLine" assistId="" refPoint="440,150,0"/>
    </Dimension>
    <Dimension id="6008" dimShape="Linear" category="OST_Dimensions" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="460,250,0" sketchPlaneId="2005">
      <Reference id="1004" type="ReferencePlane" assistId="" refPoint="450,150,0"/>
      <Reference id="5032" type="ModelLine" assistId="" refPoint="480,150,0"/>
    </Dimension>
  </Dimensions>
  <FamilyInstances>
    <FamilyInstance id="7001" fname="Bracket" type="Standard" origin="-400,0,0" xAxis="1,0,0" yAxis="0,1,0" zAxis="0,0,1" hostId="-1" offset="0" mirrored="False" facingOrientation="0,1,0"/>
    <FamilyInstance id="7002" fname="Bracket" type="Standard" origin="400,0,0" xAxis="-1,0,0" yAxis="0,-1,0" zAxis="0,0,1" hostId="-1" offset="0" mirrored="False" facingOrientation="0,-1,0"/>
    <FamilyInstance id="7003" fname="Bracket" type="Standard" origin="-300,0,25" xAxis="1,0,0" yAxis="0,1,0" zAxis="0,0,1" hostId="4001" offset="0" refPlaneOrigin="-300,150,25" refPlaneNormal="0,0,1" mirrored="False" facingOrientation="0,1,0"/>
    <FamilyInstance id="7004" fname="Bracket" type="Standard" origin="450,0,200" xAxis="0,1,0" yAxis="0,0,1" zAxis="1,0,0" hostId="1004" offset="0" refPlaneNormal="1,0,0" mirrored="False" facingOrientation="1,0,0"/>
  </FamilyInstances>
  <FamilyTypeAliass/>
)xml";
    // A triangular plate drawn in the plane x = 0, with one leg of 250 along y and one of 200 down
    // z. The extrusion runs along the plane's normal from -10 to 10, making it 20 thick, but
    // endParameter names a parameter for the end alone: its value 10 equals endOffset, while the
    // start stays a plain number. Keep that value and endOffset equal. The shelf's instances place
    // this shape by origin and axes: for 7004, at 450,0,200 with yAxis 0,0,1, the corner 0,250,0
    // lands at 450,0,450, so the long leg stands upright against plane Right.
    const std::string bracket = R"xml(  <FamilyTypes currentType="Standard">
    <FamilyType name="Standard">
      <familyParameter name="厚度" value="10" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
    </FamilyType>
  </FamilyTypes>
  <RefPlanes>
    <RefPlane id="21" name="中心(左/右)" isRef="1" normal="1,0,0" origin="0,0,0" length="500" defOrigin="0,0,0"/>
  </RefPlanes>
  <SketchPlanes>
    <SketchPlane id="22" name="Side" origin="0,0,0" normal="1,0,0" xvec="0,1,0" yvec="0,0,1"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="23" sketchPlaneId="22" name="Bracket"/>
  </Sketchs>
  <Extrusions>
    <Extrusion id="24" sketchId="23" startOffset="-10" endOffset="10" startParameter="" endParameter="厚度">
      <Profile>
        <Line id="25" start="0,0,0" end="0,250,0"/>
        <Line id="26" start="0,250,0" end="0,0,-200"/>
        <Line id="27" start="0,0,-200" end="0,0,0"/>
      </Profile>
    </Extrusion>
  </Extrusions>
)xml";
    // A 10 × 10 square about its origin, the profile the board's back edge is swept with.
    const std::string edge = R"xml(  <SketchPlanes>
    <SketchPlane id="31" name="参照标高" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="32" sketchPlaneId="31" name="Edge"/>
  </Sketchs>
  <Profiles>
    <Profile sketchPlaneId="31">
      <Line id="33" start="-5,-5,0" end="5,-5,0"/>
      <Line id="34" start="5,-5,0" end="5,5,0"/>
      <Line id="35" start="5,5,0" end="-5,5,0"/>
      <Line id="36" start="-5,5,0" end="-5,-5,0"/>
    </Profile>
  </Profiles>
)xml";
    // Entries are added in the order main, bracket, edge, and Write packs them in that order. Main
    // keeps its default folder, "revit2TRAX/Project/". The main family sets holdDimension to
    // "True" and the nested ones to "False". FamilyAttributes has no argument for a category, so
    // builtInCategory is appended to its result; the leading space in that text is needed, because
    // without it the attribute would run into the closing quote of holdDimension and the XML would
    // be malformed. The entries end in ".xml" while the titles and the RefFamilyFileDir names end
    // in ".rfa". The chain returns a reference to a temporary, which the return statement copies
    // before it dies.
    return RevitPackage()
        .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa", "True"), sections))
        .Nested(kShelfBracketGuid, "Bracket.xml",
                RevitFamilyXml(FamilyAttributes("Bracket.rfa", "False") + " builtInCategory=\"OST_GenericModel\"",
                               bracket))
        .Nested(kShelfEdgeGuid, "Edge.xml",
                RevitFamilyXml(FamilyAttributes("Edge.rfa", "False") + " builtInCategory=\"OST_ProfileFamilies\"", edge));
}

// Gives a family with a single type and no nested documents, set in a wall centred on y = 0, so
// its 240 width puts the faces at y -120 and 120. The planes follow from the type's values: width
// 900 gives x -450 and 450, sill height 900 gives z 900, and height 1500 on top of that gives the
// head at z 2400. Changing one of these values means moving the matching plane, the frame's outer
// loop and the dimension that carries the value. As with the shelf, each call returns a separate
// package that isn't on disk yet.
inline RevitPackage WindowPackage() {
    // Frame 8501 starts on the face y -120 and its plane's normal is +y, so offsets 0 to 240 fill
    // the wall's full thickness. With xvec 1,0,0 and that normal, yvec has to be 0,0,-1 to keep
    // the axes right-handed. The second profile loop is the hole, 50 inside the outer one, and
    // opening 8551 repeats its four edges, so move both together. In dimension 8702 the wall
    // reference's assistId 8101 names the face at y -120, matching its refPoint, whereas its id
    // 8102 equals the assistId of the opposite face: the two attributes can't be swapped.
    // Parameter names must match paramLabel character for character, in UTF-8 as the XML header
    // declares.
    const std::string sections = R"xml(  <FamilyTypes currentType="900 x 1500">
    <FamilyType name="900 x 1500">
      <familyParameter name="宽度" value="900" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="WINDOW_WIDTH" st="Double" formula="" errMsg=""/>
      <familyParameter name="高度" value="1500" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="WINDOW_HEIGHT" st="Double" formula="" errMsg=""/>
      <familyParameter name="默认窗台高度" value="900" pg="PG_CONSTRAINTS" pt="Length" isIns="False" bp="INSTANCE_SILL_HEIGHT_PARAM" st="Double" formula="" errMsg=""/>
    </FamilyType>
  </FamilyTypes>
  <Walls>
    <Wall width="240"/>
  </Walls>
  <WallPlanarFaces>
    <WallPlanarFace assistId="8101" origin="0,-120,0" normal="0,-1,0"/>
    <WallPlanarFace assistId="8102" origin="0,120,0" normal="0,1,0"/>
  </WallPlanarFaces>
  <RefPlanes>
    <RefPlane id="8001" name="中心(左/右)" isRef="1" normal="1,0,0" origin="0,0,0" length="2000" defOrigin="0,0,0"/>
    <RefPlane id="8002" name="中心(前/后)" isRef="4" normal="0,1,0" origin="0,0,0" length="2000" defOrigin="0,0,0"/>
    <RefPlane id="8003" name="窗台" isRef="6" normal="0,0,1" origin="0,0,900" length="2000" defOrigin="0,0,900"/>
    <RefPlane id="8004" name="头" isRef="7" normal="0,0,1" origin="0,0,2400" length="2000" defOrigin="0,0,2400"/>
    <RefPlane id="8005" name="左" isRef="0" normal="-1,0,0" origin="-450,0,0" length="2000" defOrigin="-450,0,0"/>
    <RefPlane id="8006" name="右" isRef="2" normal="1,0,0" origin="450,0,0" length="2000" defOrigin="450,0,0"/>
  </RefPlanes>
  <Levels>
    <Level id="8201" name="参照标高" elevation="0"/>
  </Levels>
  <SketchPlanes>
    <SketchPlane id="8301" name="Wall face" origin="0,-120,0" normal="0,1,0" xvec="1,0,0" yvec="0,0,-1"/>
    <SketchPlane id="8302" name="Opening" origin="0,-120,0" normal="0,1,0" xvec="1,0,0" yvec="0,0,-1"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="8401" sketchPlaneId="8301" name="Frame"/>
    <Sketch id="8402" sketchPlaneId="8302" name="Opening"/>
  </Sketchs>
  <Extrusions>
    <Extrusion id="8501" sketchId="8401" startOffset="0" endOffset="240" startParameter="" endParameter="">
      <Profile>
        <Line id="8601" start="-450,-120,900" end="450,-120,900"/>
        <Line id="8602" start="450,-120,900" end="450,-120,2400"/>
        <Line id="8603" start="450,-120,2400" end="-450,-120,2400"/>
        <Line id="8604" start="-450,-120,2400" end="-450,-120,900"/>
      </Profile>
      <Profile>
        <Line id="8605" start="-400,-120,950" end="400,-120,950"/>
        <Line id="8606" start="400,-120,950" end="400,-120,2350"/>
        <Line id="8607" start="400,-120,2350" end="-400,-120,2350"/>
        <Line id="8608" start="-400,-120,2350" end="-400,-120,950"/>
      </Profile>
    </Extrusion>
  </Extrusions>
  <Openings>
    <Opening id="8551" sketchId="8402">
      <Edge id="8611" start="-400,-120,950" end="400,-120,950"/>
      <Edge id="8612" start="400,-120,950" end="400,-120,2350"/>
      <Edge id="8613" start="400,-120,2350" end="-400,-120,2350"/>
      <Edge id="8614" start="-400,-120,2350" end="-400,-120,950"/>
    </Opening>
  </Openings>
  <Dimensions>
    <Dimension id="8701" dimShape="Linear" category="OST_Dimensions" paramValue="900" paramLabel="宽度" locked="False" segsEqual="False" origin="0,-120,-300" sketchPlaneId="8301">
      <Reference id="8005" type="ReferencePlane" assistId="" refPoint="-450,-120,0"/>
      <Reference id="8006" type="ReferencePlane" assistId="" refPoint="450,-120,0"/>
    </Dimension>
    <Dimension id="8702" dimShape="Linear" category="OST_Constraints" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="0,-120,0" sketchPlaneId="-1">
      <Reference id="8501" type="Extrusion" assistId="" refPoint="0,-120,1650" origin="0,-120,1650" normal="0,-1,0" rep="0"/>
      <Reference id="8102" type="Wall" assistId="8101" refPoint="0,-120,1650"/>
    </Dimension>
  </Dimensions>
)xml";
    // Passing false stores the document as "revit2TRAX/InterOpToTRAX.xml", without the "Project"
    // folder that the shelf uses, so between them the two samples exercise both places Main can
    // write to. Dropping the argument would still give a well-formed package but would lose that
    // second layout. The sections carry no RefFamilyFileDirs, which fits a package with no Nested
    // entries. The literal ends with a line break because RevitFamilyXml puts the closing root tag
    // straight after it. The "True" sets holdDimension, as in the shelf's main document.
    return RevitPackage().Main(RevitFamilyXml(FamilyAttributes("Window.rfa", "True"), sections), false);
}

}  // namespace fixtures
