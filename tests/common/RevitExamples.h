// The sample packages of examples/: a shelf (generic model with one nested family, its sketch planes
// and sketches, reference lines and a closed profile) and a window (sill plane, wall faces of a 240
// wall), holding the sections the importer reads.
#pragma once

#include <string>

#include "common/RevitPackage.h"

namespace fixtures {

const char* const kShelfBracketGuid = "5d0e8b1a-6c3f-4e2a-9b7d-2f4a6c8e0b13";

inline RevitPackage ShelfPackage() {
    const std::string sections = R"xml(  <RefFamilyFileDirs>
    <RefFamilyFileDir GUID="5d0e8b1a-6c3f-4e2a-9b7d-2f4a6c8e0b13" name="Bracket.rfa"/>
  </RefFamilyFileDirs>
  <FamilyTypes currentType="900 x 300">
    <FamilyType name=" ">
      <familyParameter name="Width" value="900" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Depth" value="300" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Board" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Depth / 12" errMsg=""/>
    </FamilyType>
    <FamilyType name="900 x 300">
      <familyParameter name="Width" value="900" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Depth" value="300" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Board" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Depth / 12" errMsg=""/>
    </FamilyType>
    <FamilyType name="1200 x 300">
      <familyParameter name="Width" value="1200" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Depth" value="300" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="" errMsg=""/>
      <familyParameter name="Board" value="25" pg="PG_GEOMETRY" pt="Length" isIns="False" bp="INVALID" st="Double" formula="Depth / 12" errMsg=""/>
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
  </SketchPlanes>
  <Sketchs>
    <Sketch id="3001" sketchPlaneId="2001" name="Board"/>
    <Sketch id="3002" sketchPlaneId="2002" name="Lip"/>
  </Sketchs>
  <ModelLines>
    <Line id="5101" isRefLine="True" isRef="0" start="-450,150,0" end="450,150,0" sketchPlaneId="2001"/>
    <Line id="5102" isRefLine="False" start="-450,0,0" end="450,300,0" sketchPlaneId="2001"/>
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
  <Extrusions>
    <Extrusion id="4001" sketchId="3001" startOffset="0" endOffset="25" startParameter="" endParameter="Board">
      <Profile>
        <Line id="5001" start="-450,0,0" end="450,0,0"/>
        <Line id="5002" start="450,0,0" end="450,300,0"/>
        <Line id="5003" start="450,300,0" end="-450,300,0"/>
        <Line id="5004" start="-450,300,0" end="-450,0,0"/>
      </Profile>
    </Extrusion>
  </Extrusions>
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
  </Dimensions>
  <FamilyInstances>
    <FamilyInstance id="7001" fname="Bracket" type="默认" origin="-400,0,0" xAxis="1,0,0" yAxis="0,1,0" zAxis="0,0,1" hostId="-1" offset="0" mirrored="False" facingOrientation="0,1,0"/>
    <FamilyInstance id="7002" fname="Bracket" type="默认" origin="400,0,0" xAxis="-1,0,0" yAxis="0,-1,0" zAxis="0,0,1" hostId="-1" offset="0" mirrored="False" facingOrientation="0,-1,0"/>
  </FamilyInstances>
  <FamilyTypeAliass/>
)xml";
    const std::string bracket = R"xml(  <RefPlanes>
    <RefPlane id="21" name="中心(左/右)" isRef="1" normal="1,0,0" origin="0,0,0" length="500" defOrigin="0,0,0"/>
  </RefPlanes>
  <SketchPlanes>
    <SketchPlane id="22" name="Side" origin="0,0,0" normal="1,0,0" xvec="0,1,0" yvec="0,0,1"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="23" sketchPlaneId="22" name="Bracket"/>
  </Sketchs>
  <Extrusions>
    <Extrusion id="24" sketchId="23" startOffset="-10" endOffset="10" startParameter="" endParameter="">
      <Profile>
        <Line id="25" start="0,0,0" end="0,250,0"/>
        <Line id="26" start="0,250,0" end="0,0,-200"/>
        <Line id="27" start="0,0,-200" end="0,0,0"/>
      </Profile>
    </Extrusion>
  </Extrusions>
)xml";
    return RevitPackage()
        .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa", "False"), sections))
        .Nested(kShelfBracketGuid, "Bracket.xml",
                RevitFamilyXml(FamilyAttributes("Bracket.rfa", "False") + " builtInCategory=\"OST_GenericModel\"",
                               bracket));
}

inline RevitPackage WindowPackage() {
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
    <SketchPlane id="8301" name="Wall face" origin="0,-100,0" normal="0,-1,0" xvec="1,0,0" yvec="0,0,1"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="8401" sketchPlaneId="8301" name="Frame"/>
  </Sketchs>
  <Extrusions>
    <Extrusion id="8501" sketchId="8401" startOffset="0" endOffset="200" startParameter="" endParameter="">
      <Profile>
        <Line id="8601" start="-450,-100,900" end="450,-100,900"/>
        <Line id="8602" start="450,-100,900" end="450,-100,2400"/>
        <Line id="8603" start="450,-100,2400" end="-450,-100,2400"/>
        <Line id="8604" start="-450,-100,2400" end="-450,-100,900"/>
      </Profile>
    </Extrusion>
  </Extrusions>
  <Dimensions>
    <Dimension id="8701" dimShape="Linear" category="OST_Dimensions" paramValue="900" paramLabel="宽度" locked="False" segsEqual="False" origin="0,-100,-300" sketchPlaneId="8301">
      <Reference id="8005" type="ReferencePlane" assistId="" refPoint="-450,-100,0"/>
      <Reference id="8006" type="ReferencePlane" assistId="" refPoint="450,-100,0"/>
    </Dimension>
    <Dimension id="8702" dimShape="Linear" category="OST_Constraints" paramValue="" paramLabel="" locked="True" segsEqual="False" origin="0,-100,0" sketchPlaneId="-1">
      <Reference id="8501" type="Extrusion" assistId="" refPoint="0,-100,1650" origin="0,-100,1650" normal="0,-1,0" rep="0"/>
      <Reference id="8102" type="Wall" assistId="8101" refPoint="0,-100,1650"/>
    </Dimension>
  </Dimensions>
)xml";
    return RevitPackage().Main(RevitFamilyXml(FamilyAttributes("Window.rfa", "True"), sections), false);
}

}  // namespace fixtures
