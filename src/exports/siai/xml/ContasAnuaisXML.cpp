#include "exports/siai/xml/ContasAnuaisXML.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Relogio.h"
#include "db/Database.h"
#include "exports/siai/xml/BlocosDCASP.h"
#include "exports/siai/xml/BlocosDividaRestos.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/BlocosQuadros.h"
#include "office/DocumentoXML.h"
#include "statements/dcasp/DemonstracoesDCASP.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "statements/balanco/BalancoAnual.h"

#include <QDir>
#include <cstring>
#include <stdexcept>

namespace tavrin {

namespace {

// The two justifications and the explanatory note the body always sends.
void GerarXMLQuadro08_JustificativaRPPS(ContextoContasAnuais&, pugi::xml_node bloco)
{
    folhaXML(bloco, "quadroJustificativa08",
             QStringLiteral("O município não possui RPPS, e/ou informações para o preenchimento deste quadro."));
}

void GerarXMLQuadro10_Justificativa(ContextoContasAnuais&, pugi::xml_node bloco)
{
    folhaXML(bloco, "quadroJustificativa10",
             QStringLiteral("O município não possui informação para preenchimento deste quadro."));
}

void GerarXMLQuadro11_NotasExplicativas(ContextoContasAnuais&, pugi::xml_node bloco)
{
    pugi::xml_node nota =
        bloco.append_child("quadroDados11").append_child("notasExplicativasQ11").append_child("notaExplicativaQ11");
    nota.append_child("numeroNotaExplicativa").append_attribute("numeroNota") = "1";
    folhaXML(nota, "nota", QStringLiteral("nota1"));
}

// quadro06 and quadro07 (education and health) went with the 2018 edition.
constexpr int kUltimoAnoQuadros0607 = 2018;

const QString kSqlCpfGestor = QStringLiteral("select CPF_GESTOR from TBEMPRESA where UND_GESTORA = :unidade");

QString textoErro(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

} // namespace

std::vector<BlocoContasAnuais>& blocosContasAnuais()
{
    static std::vector<BlocoContasAnuais> blocos{
        {"anexo01", GerarXMLAnexo01_CategoriaEconomica},
        {"anexo02", GerarXMLAnexo02_EspecificacaoDespesa},
        {"anexo06", GerarXMLAnexo06_ProgramaTrabalho},
        {"anexo07", GerarXMLAnexo07_FuncaoProgramaPA},
        {"anexo08", GerarXMLAnexo08_FuncaoProgramaOV},
        {"anexo09", GerarXMLAnexo09_OrgaoFuncao},
        {"anexo10", GerarXMLAnexo10_ReceitaOrcadaArrecadada},
        {"anexo11", GerarXMLAnexo11_DespesaAutorizadaRealizada},
        {"anexo12", GerarXMLAnexo12_BalancoOrcamentario},
        {"anexo13", GerarXMLAnexo13_BalancoFinanceiro},
        {"anexo14", GerarXMLAnexo14_BalancoPatrimonial},
        {"anexo15", GerarXMLAnexo15_VariacoesPatrimoniais},
        {"anexo16", GerarXMLAnexo16_DividaFundada},
        {"anexo17", GerarXMLAnexo17_DividaFlutuante},
        {"anexo18", GerarXMLAnexo18_FluxosCaixa},
        {"anexo19", GerarXMLAnexo19_MutacoesPatrimonioLiquido},
        {"quadro01", GerarXMLQuadro01_RestosPagar},
        {"quadro02", GerarXMLQuadro02_RestosPagarDetalhe},
        {"quadro03", GerarXMLQuadro03_ContasBancarias},
        {"quadro04", GerarXMLQuadro04_RecursosNaoConsignados},
        {"quadro05", GerarXMLQuadro05_Dotacao},
        {"quadro06", GerarXMLQuadro06_MDE, 0, kUltimoAnoQuadros0607},
        {"quadro07", GerarXMLQuadro07_Saude, 0, kUltimoAnoQuadros0607},
        {"quadro08", GerarXMLQuadro08_JustificativaRPPS},
        {"quadro09", GerarXMLQuadro09_RGPS},
        {"quadro10", GerarXMLQuadro10_Justificativa},
        {"quadro11", GerarXMLQuadro11_NotasExplicativas},
        {"quadro12", GerarXMLQuadro12_Programas},
    };
    return blocos;
}

BlocoContasAnuais& blocoContasAnuais(const char* elemento)
{
    for (BlocoContasAnuais& b : blocosContasAnuais())
        if (std::strcmp(b.elemento, elemento) == 0)
            return b;
    throw std::logic_error(std::string("Bloco desconhecido: ") + elemento);
}

void montarXMLContasAnuais(db::Database& banco, const ParametrosContasAnuais& p, pugi::xml_document& doc,
                           QStringList& falhas, QStringList* avisos)
{
    pugi::xml_node remessa = doc.append_child("remessa");
    folhaXML(remessa, "codigoOrgao", configuracao(kChaveCodigoOrgao, kCodigoOrgaoPadrao));
    folhaXML(remessa, "cpfGestor", p.cpfGestor);
    folhaXML(remessa, "tipoRemessa", QStringLiteral("7"));
    folhaXML(remessa, "ano", QString::number(p.ano));
    folhaXML(remessa, "dataCriacao", hoje().toString(QStringLiteral("yyyy-MM-dd")));
    folhaXML(remessa, "sistemaGerador", QStringLiteral("KVEL - Sistema de Contabilidade Publica (V") + p.versao + u')');

    ContextoContasAnuais c{banco, p, {}};
    for (const BlocoContasAnuais& b : blocosContasAnuais()) {
        if ((b.primeiroAno && p.ano < b.primeiroAno) || (b.ultimoAno && p.ano > b.ultimoAno))
            continue;
        pugi::xml_node no = remessa.append_child(b.elemento);
        if (!b.escrever)
            continue;
        // Every block runs, whatever the earlier ones answered.
        try {
            b.escrever(c, no);
        } catch (...) {
            falhas << QString::fromLatin1(b.elemento) + QStringLiteral(": ") + textoErro(std::current_exception());
        }
    }
    if (avisos)
        *avisos << c.avisos;
}

QStringList etapasPendentesContasAnuais(db::Database& banco)
{
    // The monthly update's expense summary, the journal, and the statements
    // the balance blocks copy: whether each has a row (the first one found
    // answers it; a count would read the whole journal).
    const std::pair<QString, const QString*> etapas[] = {
        {QStringLiteral("select first 1 1 from TBDESPFOR"), &kAvisoSemAtualizacaoMensal},
        {QStringLiteral("select first 1 1 from TBLANCONTABIL"), &kAvisoSemDiario},
        {QStringLiteral("select first 1 1 from TBREL_CONTABIL where RELATORIO in (%1, %2, %3, %4)")
             .arg(kRelatorioBalancoOrcamentario)
             .arg(kRelatorioBalancoPatrimonial)
             .arg(kRelatorioVariacoesPatrimoniais)
             .arg(kRelatorioFluxosCaixa),
         &kAvisoSemDemonstracoes},
    };
    QStringList r;
    for (const auto& [sql, aviso] : etapas)
        if (banco.value(sql).isNull())
            r << *aviso;
    return r;
}

ResultadoContasAnuais GerarXMLContasAnuais(db::Database& banco, const ParametrosContasAnuais& p)
{
    ResultadoContasAnuais r;
    r.avisos = etapasPendentesContasAnuais(banco);
    if (p.cpfGestor.trimmed().isEmpty())
        r.avisos << kAvisoSemCpfGestor;
    pugi::xml_document doc;
    montarXMLContasAnuais(banco, p, doc, r.falhas, &r.avisos);
    if (!r.falhas.isEmpty())
        return r;
    try {
        gravarDocumentoXML(doc, QDir(p.pasta).filePath(kArquivoContasAnuais));
    } catch (const std::exception& e) {
        r.falhas << QString::fromUtf8(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

QString cpfGestorUnidade(db::Database& banco, const QString& unidade)
{
    return banco.value(kSqlCpfGestor, {{"unidade", unidade}}).asString();
}

void instalarGeradorXMLContasAnuais()
{
    GerarXMLContasAnuais() = [](const QString& pasta, const QString& unidades) -> ResultadoXMLContasAnuais {
        const ContextoTrabalho& t = ctx();
        ParametrosContasAnuais p;
        p.pasta = pasta;
        p.ano = t.CompetenciaAtual.mid(2, 4).toInt();
        p.unidades = CodigosDaLista(unidades);
        p.operador = t.CpfOperador;
        p.versao = t.VersaoSistema;
        p.competencia = t.CompetenciaAtual;
        p.versaoFonte = t.VersaoFonte;
        p.versaoReceita = t.VersaoReceita;
        // The manager of the last unit chosen, in managing-unit order.
        if (!p.unidades.isEmpty())
            p.cpfGestor = cpfGestorUnidade(BancoAno(), p.unidades.last());
        const ResultadoContasAnuais r = GerarXMLContasAnuais(BancoAno(), p);
        return {r.ok, r.falhas.join(u'\n'), r.avisos.join(u'\n')};
    };
}

} // namespace tavrin
