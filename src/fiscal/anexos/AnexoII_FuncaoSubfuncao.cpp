#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"

#include "core/Funcoes.h"
#include "fiscal/anexos/DespesaRREO.h"

namespace tavrin {

namespace {

class MontagemAnexoII {
public:
    MontagemAnexoII(const DespesaRREO& despesa, bool ultimo, LinhasAnexo& linhas)
        : despesa_(despesa), ultimo_(ultimo), linhas_(linhas)
    {}

    // An empty `intra` counts every class, true only the intra-budget ones and false only the
    // others.
    LinhaAnexo& total(const QString& tipo, const QString& ref, const QString& desc, const QString& funcao,
                      const QString& subfuncao, std::optional<bool> intra)
    {
        return linha(tipo, ref, desc, funcao, subfuncao,
                     [intra](const ClasseDespesa& k) { return !intra || k.intraOrcamentaria() == *intra; });
    }

    // A função line before the first subfunção of each função, then the subfunção.
    void classificacoes(const QString& tipo, bool intra)
    {
        // The pairs of one função must come side by side: 01/031, 01/122 and 04/122 give two
        // função lines and three subfunção lines, while a função split in two runs would get its
        // line twice. `primeira` covers a first função that is empty and so equal to the initial
        // `anterior`.
        QString anterior;
        bool primeira = true;
        for (const auto& [funcao, subfuncao] : despesa_.paresDotados(intra)) {
            if (primeira || funcao != anterior) {
                // A lambda could not capture structured bindings before C++20, hence the plain
                // copy.
                const QString f = funcao;
                linha(tipo, {}, {}, f, kSubfuncaoTotal,
                      [f, intra](const ClasseDespesa& k) { return k.funcao == f && k.intraOrcamentaria() == intra; });
            }
            const QString f = funcao, s = subfuncao;
            linha(tipo, {}, {}, f, s, [f, s, intra](const ClasseDespesa& k) {
                return k.funcao == f && k.subfuncao == s && k.intraOrcamentaria() == intra;
            });
            anterior = funcao;
            primeira = false;
        }
    }

private:
    LinhaAnexo& linha(const QString& tipo, const QString& ref, const QString& desc, const QString& funcao,
                      const QString& subfuncao, const std::function<bool(const ClasseDespesa&)>& escopo)
    {
        LinhaAnexo& l = linhas_.adicionar(std::nullopt, tipo, ref, desc);
        // The counter runs on across the blocks, so SIT follows the order of the calls.
        l.sit = CompletarZeros(contador_++, 3);
        l.outras[QStringLiteral("FUNCAO")] = funcao;
        l.outras[QStringLiteral("SUBFUNCAO")] = subfuncao;
        const ColunasDespesa v = colunasDespesa(despesa_.somar(escopo), ultimo_);
        for (std::size_t k = 0; k < v.size(); ++k)
            l.valor[k] = v[k];
        return l;
    }

    const DespesaRREO& despesa_;
    bool ultimo_;
    LinhasAnexo& linhas_;
    int contador_ = 0;
};

} // namespace

ResultadoAnexoII montarAnexoII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO)
{
    const DespesaRREO despesa = DespesaRREO::ler(banco, c);
    ResultadoAnexoII r;
    r.consultas = despesa.consultas();
    MontagemAnexoII m(despesa, ultimoBimestre(c), r.linhas);
    const QString t1 = QStringLiteral("0001");
    const QString legendaII = QStringLiteral("DESPESAS (INTRA-ORÇAMENTÁRIAS) (II)");
    m.total(t1, QStringLiteral("I"), QStringLiteral("DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)"), kFuncaoTotal,
            kSubfuncaoTotal, false);
    m.classificacoes(t1, false);
    m.total(t1, QStringLiteral("II"), legendaII, kFuncaoIntra, kSubfuncaoIntra, true);
    // Line III is lines I and II added column by column.
    LinhaAnexo& iii = m.total(QStringLiteral("0002"), QStringLiteral("III"), QStringLiteral("TOTAL (III) = (I+II)"),
                              kFuncaoTotal, kSubfuncaoTotal, std::nullopt);
    // Both lookups come before block 0003 adds a second row with the reference I.
    const LinhaAnexo& i = r.linhas.achar(QStringLiteral("I"));
    const LinhaAnexo& ii = r.linhas.achar(QStringLiteral("II"));
    for (int k = 0; k < 8; ++k)
        iii.valor[std::size_t(k)] = i.v(k) + ii.v(k);
    // Indexes start at 0, so v(3) is the fourth column and v(5) the sixth.
    r.valores.TotalAnexoII_ColunaB = iii.v(3);
    r.valores.TotalAnexoII_ColunaD = iii.v(5);
    // Uses the same condition as line II, repeated to head the block of intra-budget details.
    m.total(QStringLiteral("0003"), QStringLiteral("I"), legendaII, kFuncaoTotal, kSubfuncaoTotal, true);
    m.classificacoes(QStringLiteral("0003"), true);
    return r;
}

ResultadoAnexoII GerarAnexoII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    ResultadoAnexoII r = montarAnexoII(banco, c, e);
    gravarAnexo(banco, kRelatorioAnexoII, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
