// The SAGRES journal files of the unit with the most movements: January
// (with the year's opening lines and their other legs) and December, beside
// every statement they sent, run again through the raw client. The journal
// is rebuilt first when the measured year has none.
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "exports/MedidasExportacao.h"
#include "exports/sagres/ISagres.h"

#include <QFile>
#include <stdexcept>

namespace tavrin::bench {

namespace {

std::int64_t linhasDoArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
}

void medirDiarioSagres(MedidaExportacao& m)
{
    const int ano = m.banco.value(QStringLiteral("select AA from TBNOTAS")).asInt();
    if (m.banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger() == 0) {
        const ResultadoGeracao diario =
            gerarLancamentosContabeis(m.banco, ModoGeracao::AteCompetencia, Competencia(12, ano));
        if (diario.falhou)
            throw std::runtime_error(diario.texto.toStdString());
    }
    const QString unidade = unidadeComMaisMovimentos(m.banco);
    for (const int mes : {1, 12}) {
        const QString competencia = QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
        const auto gerador = criarGeradorSagres({&m.banco, competencia, unidade});
        if (!gerador)
            return;
        const QString prefixo = m.pasta + u'/' + unidade + competencia;
        bool ok = false;
        const RodadaMedida r = medirRodada(m, [&] {
            ok = gerador->LancamentoContabil(prefixo + QStringLiteral("LancamentoContabil.txt")) &&
                 gerador->DiarioFinanceiro(prefixo + QStringLiteral("DiarioFinanceiro.txt"));
        });
        m.linha(QStringLiteral("SAGRES diário contábil ") + competencia, r.ms, r.piso.ms,
                QStringLiteral("%1 + %2 linhas, %3%4")
                    .arg(linhasDoArquivo(prefixo + QStringLiteral("LancamentoContabil.txt")))
                    .arg(linhasDoArquivo(prefixo + QStringLiteral("DiarioFinanceiro.txt")))
                    .arg(r.resumo(), ok ? QString() : QStringLiteral(", falhou")));
    }
}

const RegistroMedida registroDiarioSagres{"SAGRES diário contábil", medirDiarioSagres};

} // namespace

} // namespace tavrin::bench
