/*
 * Joins the host's entry point to the plugin object, whose dispatch turns exceptions from the
 * handlers into codes.
 */
#include "aehost/EffectMain.h"

#include "aehost/PluginInstance.h"

PF_Err EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                  void* extra) {
    return quarn::pluginInstance().dispatch(cmd, in_data, out_data, params, output, extra);
}
