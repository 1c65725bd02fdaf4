#include "exports/siai/RemessasXML_2020.h"

#include "db/Database.h"
#include "exports/siai/CreditosXML_2020.h"
#include "exports/siai/LdoXML_2020.h"
#include "exports/siai/LoaXML_2020.h"
#include "exports/siai/PpaXML_2020.h"

#include <exception>

namespace tavrin {

DadosRemessa dadosRemessaSiai(db::Database& banco, const ValoresSiai& v)
{
    const QString cpf = banco
                            .value(QStringLiteral("select first 1 CPF_GESTOR from TBEMPRESA where UND_GESTORA = :u"),
                                   {{QStringLiteral("u"), v.unidadeGestora}})
                            .asString();
    return {v.codigoUnidade, cpf, v.competencia, v.versaoSistema, QDate::currentDate()};
}

QString faltaRemessaSiai(const DadosRemessa& d)
{
    return d.cpfGestor.trimmed().isEmpty() ? kMsgRemessaSemCpfGestor : QString();
}

QStringList gerarRemessasXML(const std::vector<EscritorRemessa>& escritores)
{
    QStringList falhas;
    for (const EscritorRemessa& e : escritores) {
        try {
            if (!e.escrever)
                throw std::runtime_error("not available");
            e.escrever();
        } catch (const FalhaArquivo& f) {
            falhas << e.mensagemErro + u'\r' + f.motivo();
        } catch (const std::exception&) {
            falhas << e.mensagemErro;
        }
    }
    return falhas;
}

std::vector<EscritorRemessa> escritoresRemessaSiai(db::Database& banco, const ValoresSiai& v,
                                                   const std::function<void(const QString&)>& avisar)
{
    const DadosRemessa d = dadosRemessaSiai(banco, v);
    db::Database* b = &banco;
    const QString pasta = v.pasta, operador = v.cpfOperador, unidade = v.unidadeGestora;
    return {
        {kMsgErroLoaXml, [=] { GerarSIAI_LOA_XML_2020(*b, pasta, d, operador, avisar); }},
        {kMsgErroPpaXml, [=] { GerarSIAI_PPA_XML_2020(*b, pasta, d, unidade); }},
        {kMsgErroLdoXml, [=] { GerarSIAI_LDO_XML_2020(*b, pasta, d); }},
        {kMsgErroCreditosEspeciaisXml, [=] { GerarSIAI_CreditosEspeciais_XML_2020(*b, pasta, d); }},
        {kMsgErroCreditosExtraordinariosXml, [=] { GerarSIAI_CreditosExtraordinarios_XML_2020(*b, pasta, d); }},
        {kMsgErroCreditosSuplementarXml, [=] { GerarSIAI_CreditosSuplementares_XML_2020(*b, pasta, d); }},
    };
}

} // namespace tavrin
