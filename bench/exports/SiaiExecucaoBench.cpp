// SIAI annex 01 (expense A1D_ and revenue A1R_) on the measured year, every
// organ: each generator whole (its reading and the file) beside every
// statement it sent, run again through the raw client.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexo01_2020.h"

namespace tavrin::bench {

namespace {

// Every organ: the general balance.
ValoresSiai valoresExecucao(const MedidaExportacao& m)
{
    ValoresSiai v = valoresBenchSiai(m);
    v.escopo.tipo = TipoGeracaoSiai::ComIncorporacoes;
    return v;
}

template <typename Dados>
void medirAnexo01(MedidaExportacao& m, const char* nome, const char* codigo,
                  const std::function<Dados(db::Database&, const ValoresSiai&)>& ler,
                  const std::function<void(const QString&, const ValoresSiai&, const Dados&)>& escrever,
                  const std::function<int(const Dados&)>& linhas)
{
    const ValoresSiai v = valoresExecucao(m);
    const QString arquivo = arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo());
    int n = 0;
    const RodadaMedida r = medirRodada(m, [&] {
        const Dados d = ler(m.banco, v);
        escrever(arquivo, v, d);
        n = linhas(d);
    });
    m.linha(QString::fromUtf8(nome), r.ms, r.piso.ms,
            QStringLiteral("%1 (%2 linhas no arquivo)").arg(r.resumo()).arg(n));
}

const RegistroMedida medidaAnexo01Siai{
    "SIAI A1D_ A1R_ 2020", [](MedidaExportacao& m) {
        medirAnexo01<DadosDespesaSiai>(
            m, "A1D_ (dotações)", "A1D_", lerDadosDespesaSiai,
            [](const QString& a, const ValoresSiai& w, const DadosDespesaSiai& d) { escreverAnexo01Despesa(a, w, d); },
            [](const DadosDespesaSiai& d) { return int(d.linhas.size()); });
        medirAnexo01<DadosReceitaSiai>(
            m, "A1R_ (receitas)", "A1R_",
            [](db::Database& b, const ValoresSiai& w) { return lerDadosReceitaSiai(b, w); },
            [](const QString& a, const ValoresSiai& w, const DadosReceitaSiai& d) { escreverAnexo01Receita(a, w, d); },
            [](const DadosReceitaSiai& d) { return int(d.linhas.size()); });
    }};

} // namespace

} // namespace tavrin::bench
