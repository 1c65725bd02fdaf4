#pragma once
// The values of a SIAI run on the measured year (its last bimester), shared
// by the SIAI measures.
#include "core/Contexto.h"
#include "exports/MedidasExportacao.h"
#include "exports/siai/ValoresSiai.h"

namespace tavrin::bench {

inline const QString kCpfBenchSiai = QStringLiteral("52998224725");

inline ValoresSiai valoresBenchSiai(const MedidaExportacao& m)
{
    ValoresSiai v;
    v.pasta = m.pasta;
    v.ano = 2021;
    v.bimestre = 6;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL");
    v.momento = QDateTime::currentDateTime();
    v.cpfOperador = kCpfBenchSiai;
    v.competencia = QStringLiteral("122021");
    v.versaoReceita = QString::number(kVersaoReceitaPadrao);
    v.versaoFonte = QStringLiteral("2");
    return v;
}

} // namespace tavrin::bench
